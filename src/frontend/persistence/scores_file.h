// The high-score table of both game modes and its file, scores.dat in the
// data folder: 32 scrambled strings, rank by rank from the best, each rank
// the Normal name and score, then the Relaxed name and score. A scrambled
// string is an i32 count of UTF-16 units, then per unit a u8 key (1..6,
// drawn at random) and an i32 holding unit * 7 - key, so no name stands in
// the file as plain text.
#pragma once

#include <string>

#include "framework/widgets/widget.h"
#include "platform/stream.h"
#include "platform/graphics.h"

constexpr int kScoreRanks = 8;

// [rank 0..7][0 name, 1 score as decimal text][game mode 0 Normal, 1 Relaxed]
using TScoreTable = std::string[kScoreRanks][2][2];
extern TScoreTable gScoreTable;

class TButtonWidget;
class TWidgetUpdater;

// The file's readers and writers, and the table's dialog over the main menu
// (its widget part is in high_scores/scores_box.cpp).
class TScores : public TWidget {
public:
    // Writes gScoreTable to scores.dat, wholly or not at all. Returns 1, or
    // 0 (logged) when the file could not be written.
    static int WriteScores();
    // Reads scores.dat into gScoreTable; a missing file is first made with
    // the default table. A damaged file keeps the whole ranks read before the
    // damage (the ranks from there on are the defaults), is logged and is
    // kept beside as scores.dat.bad. Returns 0.
    static int ReadScores();
    // One scrambled string; throws TStreamError for a text of more than 1024
    // UTF-16 units or when the stream refuses it.
    static void WriteString3(TStream& s, const std::string& text);
    // Reads what WriteString3 wrote; a count the stream cannot hold or a
    // value no key turns back into a unit throws TStreamError.
    static std::string ReadString3(TStream& s);

    // The dialog: the frame, the two mode captions, the mode shown (0 Normal,
    // 1 Relaxed), OK and the two arrows that switch the mode.
    TImagePtr Image, Normal, Relaxed;
    int state = 0;
    static constexpr int Button_OK_ID = 1, ArrowL_ID = 2, ArrowR_ID = 3;
    std::shared_ptr<TButtonWidget> Button_OK, ArrowL, ArrowR;
    std::shared_ptr<TWidgetUpdater> Updater;
    int PressedID = 0;

    // A rank's row, from the dialog's corner: the rank right-aligned in a
    // box kRankWidth wide from kRankX, the name from kNameX (a gap clear of
    // the widest rank), the score right-aligned in a box kScoreWidth wide
    // from kScoreX. A name too long for its column is cut kNameGap short of
    // its score.
    static constexpr int kRankX = 36, kRankWidth = 24, kNameX = 72, kScoreX = 220, kScoreWidth = 110;
    static constexpr int kNameGap = 8;

    int Update(float dt) override;
    int Draw() override;
    int Resize(int x, int y, int w, int h) override;
    int DePress(int id) override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    int SetHided(int hided) override;
    virtual int StartShow();
    virtual int StartHiding();
};

// The default table: names from the score-name list, Normal scores 100000
// down to 30000 and Relaxed 50000 down to 15000.
void MakeDefaultScores(TScoreTable& table);
// Reads 32 strings into table. Returns the number of whole ranks read
// (kScoreRanks when the stream held them all); the ranks after them are left
// as they were.
int ReadScoreTable(TStream& s, TScoreTable& table);
void WriteScoreTable(TStream& s, const TScoreTable& table);
// A score's text as a number; text that does not begin with one counts as 0.
int ScoreValue(const std::string& text);
// Enters name and score into the column of `mode`: below every rank that
// scores as much or more, pushing the lower ranks down and the last one out.
// Nothing changes when a rank already holds exactly this name (case counts)
// with exactly this score, or when no rank scores less. True when it changed.
bool EnterScore(TScoreTable& table, int mode, const std::string& name, int score);

std::string ScoresFilePath();

// Enters the current profile's saved score into the table of its saved
// game's mode, then writes scores.dat and records.dat; nothing without a
// current profile. Returns 1 when both files were written, else 0.
int SubmitScore();

// The table emptied.
void ResetScoreGlobals();
