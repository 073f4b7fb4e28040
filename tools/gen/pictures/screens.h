// The pictures of each screen, added to the picture table in the order of
// ScreenSections() (the order of res.xml within a group). Each function sets
// the group and folder of its pictures first.
#pragma once

#include <vector>

#include "pictures/picture_table.h"

using TAddPictures = void (*)(TPictureTable&);

void AddBoxPictures(TPictureTable& t);            // puzzle_pieces.cpp
void AddCreaturePictures(TPictureTable& t);       // puzzle_pieces.cpp
void AddLightPictures(TPictureTable& t);          // lights.cpp
void AddMachineryPictures(TPictureTable& t);      // puzzle_field.cpp
void AddBackgroundPictures(TPictureTable& t);     // puzzle_field.cpp
void AddLoadingPictures(TPictureTable& t);        // interface.cpp
void AddInterfacePictures(TPictureTable& t);      // interface.cpp
void AddGameMenuPictures(TPictureTable& t);       // interface.cpp
void AddTrophyPictures(TPictureTable& t);         // interface.cpp
void AddDialogPictures(TPictureTable& t);         // dialogs.cpp
void AddSwayingPictures(TPictureTable& t);        // lights.cpp
void AddFrontEndPictures(TPictureTable& t);       // interface.cpp
void AddMainMenuPictures(TPictureTable& t);       // menus.cpp
void AddMenuPictures(TPictureTable& t);           // menus.cpp
void AddMapPictures(TPictureTable& t);            // map.cpp
void AddDesertVillagePictures(TPictureTable& t);  // village.cpp
void AddVillagePanelPictures(TPictureTable& t);   // village.cpp
void AddVillagerPictures(TPictureTable& t);       // village.cpp
void AddSnowVillagePictures(TPictureTable& t);    // village_snow.cpp
void AddComicsPictures(TPictureTable& t);         // comics.cpp

// Every section, in the order its pictures are listed.
inline const std::vector<TAddPictures>& ScreenSections() {
    static const std::vector<TAddPictures> sections = {
        AddBoxPictures,          AddCreaturePictures,     AddLightPictures,     AddMachineryPictures,
        AddBackgroundPictures,   AddLoadingPictures,      AddInterfacePictures, AddGameMenuPictures,
        AddTrophyPictures,       AddDialogPictures,       AddSwayingPictures,   AddFrontEndPictures,
        AddMainMenuPictures,     AddMenuPictures,         AddMapPictures,       AddDesertVillagePictures,
        AddVillagePanelPictures, AddVillagerPictures,     AddSnowVillagePictures, AddComicsPictures};
    return sections;
}
