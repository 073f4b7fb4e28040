// The village story's script: what happens when each story dialog has slid
// out (RunDialogEnd), and the villager quest's clicks. The story carries on
// through the walks it starts, the raids, the panel and the scenes, each of
// which opens the next dialog.
#pragma once

#include <memory>

class TVillageCreature;

// The end step of village dialog `id`; an id without its own step gives the
// panel back and switches village input on.
void RunDialogEnd(int id);

// Every village dialog id with its own row in the script, in story order.
const int* VillageDialogIds(int& count);

// A click on a villager that shows the quest bubble: the panel goes away,
// input goes off, and the quest's dialog opens (1020 at stage 6, else
// 2003, 2004 and 2005 for the first three clicks). A fourth click starts
// the count again and gives input back at once.
void QuestClick();
