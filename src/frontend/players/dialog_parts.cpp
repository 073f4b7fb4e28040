/*
 * Builds the buttons of the small panels, switches the main menu's input and greeting, and words
 * the notices about names and damaged saves. Buttons are separate entries in the widget manager,
 * so their owner must place them and take them out itself.
 */
#include "frontend/players/dialog_parts.h"

#include "framework/core/mouse.h"
#include "framework/effects/anim_image.h"
#include "framework/resources/res_manager.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/main_menu/main_menu.h"
#include "shell/app/user_files.h"
#include "platform/system.h"
#include "shell/app/data_folder.h"
#include "shell/dialogs/message_box.h"
#include "shell/text/language.h"

// The button starts at 0, 0; the owner's own Resize moves it into place.
TButtonWidgetPtr AddAnimButton(const std::string& faceId, int id, const TWidgetPtr& listener) {
    TButtonWidgetPtr b = CreateButton(0, 0, nullptr, "", id, listener, 0, 0);
    b->SetAnim(TAnimImage::Load2(faceId, -1));
    gWidgetManager->AddWidget(b);
    return b;
}

TButtonWidgetPtr AddImageButton(const std::string& imageId, const std::string& overId, int id,
                                const TWidgetPtr& listener, int translateX, int translateY) {
    TButtonWidgetPtr b =
        CreateButton(0, 0, gResManager->GetImage(imageId), "", id, listener, translateX, translateY);
    if (!overId.empty()) b->OverImage = gResManager->GetImage(overId);
    gWidgetManager->AddWidget(b);
    return b;
}

// Taken by value: RemoveOwnWidgets moves the owner's pointer in here, so it is already empty while
// RemoveWidget runs.
void RemoveOwnWidget(TWidgetPtr widget) {
    if (widget && gWidgetManager) gWidgetManager->RemoveWidget(widget);
}

void MenuTakesInput(int on) {
    // Done before the menu is looked at, so the release is dropped even without a menu; otherwise
    // it could count as a click on what lies below.
    if (gMouse) gMouse->Bt1Up = 0;
    if (!gMainMenu) return;
    if (on)
        gMainMenu->GiveInputBack();
    else
        gMainMenu->HoldInput();
}

void GreetCurrentPlayer(int fade) {
    if (!gMainMenu || !gMainMenu->UserText) return;
    THelpText& line = *gMainMenu->UserText;
    if (fade) {
        line.Flush();
        line.SetText(TMainMenu::PlayerLine());
    } else {
        line.text = TMainMenu::PlayerLine();
    }
}

void TellDamagedSaveKept(const std::string& name, const std::string& keptAs) {
    Notify(FillText(gStringText[kTextOldSaveKept], {name, keptAs}));
}

bool TellDamagedSaves() {
    const TDamagedSaves d = TProfile::TakeDamagedSaves();
    if (d.count == 0) return false;
    std::string text;
    // One save is told by name, several only by number: 5 damaged with 2 unkept fills in "5" and
    // "2".
    if (d.count == 1) {
        text = d.keptAs.empty() ? FillText(gStringText[kTextDamagedSaveStays], {d.name})
                                : FillText(gStringText[kTextDamagedSaveKept], {d.name, d.keptAs});
    } else if (d.unkept == 0) {
        text = FillText(gStringText[kTextDamagedSavesKept], {std::to_string(d.count)});
    } else {
        text = FillText(gStringText[kTextDamagedSavesStay], {std::to_string(d.count), std::to_string(d.unkept)});
    }
    // A null result means no box of ours opened.
    return ShowNotice(1, nullptr, text, 0) != nullptr;
}

std::string NameRefusalText(const std::string& name, const TNameClaim& claim) {
    // Without damagedNotKept the name is simply taken. Full copies are tested next, before a write
    // error is put into words.
    if (!claim.damagedNotKept) return gStringText[kTextNameTaken];
    if (claim.copiesFull) return FillText(gStringText[kTextNameCopiesFull], {name});
    const std::string why = WriteFailureReason(claim.keepError, ProfileFolder() + name + ".dat");
    return FillText(gStringText[kTextNameCopyFailed], {name, why});
}
