/*
 * Assigning a fresh TShellHooks restores the default function in every slot.
 */
#include "shell/shell_hooks.h"

TShellHooks gShellHooks;

void ResetShellHooks() { gShellHooks = TShellHooks(); }
