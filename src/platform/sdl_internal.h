// Shared between the platform's own files only: the SDL objects behind the
// display, and the hooks the event pump calls into the drawing layer.
#pragma once

#include <SDL.h>

// Null while no display is open.
SDL_Window* PlatformWindow();
SDL_Renderer* PlatformRenderer();

// Called by the event pump when the renderer lost its textures
// (SDL_RENDER_TARGETS_RESET / SDL_RENDER_DEVICE_RESET): every image's texture
// is made again from its pixels on next draw.
void PlatformTexturesLost();

// A display point in window pixels, whatever the drawing goes into (the
// renderer's own conversion answers for the texture being drawn into).
void PlatformLogicalToWindow(float x, float y, int* wx, int* wy);

// How many times the game has moved the system pointer itself, and where the
// last move put it, in the 800x600 space: made-up input (event_inject.h)
// reports a mouse's movement from there.
unsigned PlatformPointerWarps(int* x, int* y);
