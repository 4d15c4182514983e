#pragma once
// Waits for a drive-side command (save, restore) that reports its progress: the command progress
// register is read every 200 ms through the arbiter for at most 10 s; every reading above 0 is
// posted as WM_PROGRESS (reading, 100). 1 when it reached 100, 0 when the time ran out.
#include "core/Worker.h"
#include "platform/Types.h"

#include <atomic>
#include <cstdint>

// Progress to `window`.
int WaitCommandProgress(HWND window);
// The same for a page worker: 0 as soon as `stop` is set.
int WaitCommandProgress(HWND window, const std::atomic<bool>& stop);
// Progress to the parent of `dialog`.
int WaitCommandProgressParent(HWND dialog);

// The work of a save or restore command on a page worker: sends `code` (a command the drive did
// not take ends the work there), lets the drive settle `settleMs` and then follows its progress to
// `window`. commandDone when it reached 100; a stop ends it at once, stopped.
WorkOutcome RunDriveCommand(HWND window, std::uint16_t code, int settleMs, const std::atomic<bool>& stop);
