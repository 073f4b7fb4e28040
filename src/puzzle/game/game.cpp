#include "puzzle/game/game.h"

#include <string>

#include "framework/text/log.h"

std::shared_ptr<TGame> gGame;

int TGame::Pause(int on) { return 0; }
int TGame::FadeCheck() { return 0; }
int TGame::TimeCheck() { return 0; }
int TGame::CompleteCheck() { return 0; }
int TGame::LevelCompleteForm() { return 0; }
int TGame::LevelComplete() { return 0; }
int TGame::Clear() { return 0; }
int TGame::Restart() { return 0; }
int TGame::Skip() { return 0; }
int TGame::StartText() { return 0; }
int TGame::EndText() { return 0; }

int TGame::Start() {
    LogWrite("level " + std::to_string(Level) + " would start here (the puzzle screen is not built yet)",
             LOG_WARNING, "game");
    return 0;
}

int TGame::SetHided(int hidden) { return TWidget::SetHided(hidden); }
int TGame::Update(float) { return 0; }
int TGame::Draw() { return 0; }
int TGame::DePress(int) { return 0; }
int TGame::AddedToManager() { return 0; }
void TGame::Finish() {}
float TGame::TimeRatio() const { return 1.0f; }
void TGame::LeaveToMainMenu() {}
void TGame::DrawAim() {}
