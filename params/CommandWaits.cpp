/*
 * Follows a drive command to its end by polling one progress register, with a time limit and an
 * optional stop flag. The three public waits differ in the window they tell and in whether they
 * can be stopped; they share one polling loop. RunDriveCommand sends the command, lets the drive
 * settle and then waits the same way.
 */
#include "params/CommandWaits.h"

#include "core/AppMessages.h"
#include "core/DriveRegisters.h"
#include "core/DriveWaits.h"
#include "core/MultiConnect.h"
#include "platform/Messages.h"
#include "platform/Time.h"

namespace {

int WaitForProgress(HWND target, const std::atomic<bool>* stop = nullptr) {
    const std::uint32_t start = GetTickCount();
    // The unsigned difference survives a wrap of the tick count: from 0xFFFFFF00 to 0x100 it gives
    // 512 ms.
    while (GetTickCount() - start < 10000) {
        if (stop && *stop)
            return 0;
        // A failed read, a missed turn and a connection without transport all read -1.
        short progress = ReadWord(REG_COMMAND_PROGRESS, stop);
        if (progress > 0) {
            PostMessage(target, WM_PROGRESS, static_cast<WPARAM>(progress), 100);
            if (progress >= 100)
                return 1;
        }
        for (int slept = 0; slept < 200 && !(stop && *stop); slept += 20)
            Sleep(20);
    }
    return 0;
}

} // namespace

int WaitCommandProgress(HWND window) {
    return WaitForProgress(window);
}

int WaitCommandProgress(HWND window, const std::atomic<bool>& stop) {
    return WaitForProgress(window, &stop);
}

int WaitCommandProgressParent(HWND dialog) {
    return WaitForProgress(GetParent(dialog));
}

WorkOutcome RunDriveCommand(HWND window, std::uint16_t code, int settleMs, const std::atomic<bool>& stop) {
    WorkOutcome outcome;
    if (!SendDriveCommand(code))
        return outcome;
    // The settling time in short steps, so that a stop is not kept waiting.
    const std::uint32_t start = GetTickCount();
    while (!stop && GetTickCount() - start < static_cast<std::uint32_t>(settleMs))
        Sleep(20);
    if (stop) {
        outcome.stopped = true;
        return outcome;
    }
    outcome.commandDone = WaitCommandProgress(window, stop) == 1;
    // Read again after the wait, so an outcome can be both done and stopped.
    outcome.stopped = stop;
    return outcome;
}
