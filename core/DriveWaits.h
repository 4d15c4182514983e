#pragma once
// Waits on the drive through the arbiter.
#include "platform/Types.h"

#include <atomic>
#include <cstdint>

// One 16-bit read of `address` through the arbiter at priority 10 (-1 when it failed), whose wait
// for its turn also ends when `stop` is set (a page's worker that is told to stop).
short ReadWord(std::uint16_t address, const std::atomic<bool>* stop);

// Waits until the drive reports the awaited action complete (bit 0 of the status word), reading
// the status every 200 ms. Mode 0: bounded by the time-out, with WM_PROGRESS (elapsed, time-out)
// to the window after each reading; above 0: no time bound and no progress; below 0: bounded, no
// progress. Readiness posts WM_PROGRESS (time-out, time-out) and returns 1. A missed turn, a
// connection without transport or a failed read is never "ready". Ends with 0 when the cancel flag
// is set, the window is hidden, or, run on a page's worker, the worker's stop flag `stop` is set
// (within one step of 20 ms: a page that closes waits for no trigger).
int WaitDriveReady(HWND window, std::uint32_t timeoutMs, const std::atomic<int>* cancel, short mode,
                   const std::atomic<bool>* stop = nullptr);

// Waits until the running drive command reports 100 % (command progress register), reading it
// every 200 ms: 1 at the first reading of 100 or more, 0 after 10 s, or as soon as `stop` is set
// (a page worker asked to end).
int WaitCommandDone();
int WaitCommandDone(const std::atomic<bool>& stop);

// Writes an operation code (save, restore...) to the command register; true when the drive took
// it. A command the drive did not take is a failure and is never waited for: its progress
// register may still show an earlier command's 100.
bool SendDriveCommand(std::uint16_t code);
