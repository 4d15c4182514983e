#pragma once
// Waits for a drive-side command (save, restore) that reports its progress: the command progress
// register is read every 200 ms through the arbiter for at most 10 s; every reading above 0 is
// posted as WM_PROGRESS (reading, 100). 1 when it reached 100, 0 when the time ran out.
#include "platform/Types.h"

// Progress to `window`.
int WaitCommandProgress(HWND window);
// Progress to the parent of `dialog`.
int WaitCommandProgressParent(HWND dialog);
