// The top of the game: the start-up that builds every part in a fixed order,
// wires the hook slots through which the lower layers reach the higher
// ones, registers the screens and runs the main loop. Only src/main.cpp and
// the tools that start the game include this folder.
#pragma once

// Builds everything in order and runs the game; does not return (the game
// ends inside ExitGame). A second call returns 0 at once.
int GameStartup(int argc, char** argv);
// The start-up up to the main loop: everything GameStartup does before it
// calls RunGame. A second copy of the game ends here with exit code 0; a
// display that cannot be opened ends the program with code 1.
void StartUpGame(int argc, char** argv);
// Registers the five screens, picks the first screen and runs the main loop.
[[noreturn]] void RunGame();
// What RunGame does before the main loop: the screens in the widget manager,
// the start level, the profiles, the first screen shown.
void SetUpScreens();
// Fills the hook slots of the shell and the puzzle with the screens and
// services of the village and the front end.
void BindHooks();
