#include "core/DriveWaits.h"

#include "core/AppMessages.h"
#include "core/DriveRegisters.h"
#include "core/MultiConnect.h"
#include "platform/Messages.h"
#include "platform/Time.h"

short ReadWord(std::uint16_t address, const std::atomic<bool>* stop) {
    // The wait for the turn ends with the stop too: a reset of the queue (a reconnect) leaves a
    // waiting request without a turn for ten seconds, which a closing page would wait out.
    return g_MultiConnect.CallInTurn<short>(
        REQUEST_PRIORITY_NORMAL, -1,
        [&](CQVCOM& link, unsigned char station) { return link.ReadAddressValue(station, address); }, stop);
}

int WaitDriveReady(HWND window, std::uint32_t timeoutMs, const std::atomic<int>* cancel, short mode,
                   const std::atomic<bool>* stop) {
    const auto ended = [&] {
        return (cancel && cancel->load() != 0) || (stop && stop->load()) || !IsWindowVisible(window);
    };
    const std::uint32_t start = GetTickCount();
    for (;;) {
        const std::uint32_t elapsed = GetTickCount() - start;
        if (mode <= 0 && elapsed >= timeoutMs)
            return 0;
        if (stop && stop->load())
            return 0;
        // One priority-10 request; a failed read (-1) or a missed turn is no readiness.
        short status = ReadWord(REG_STATUS_WORD, stop);
        if (status != -1 && (status & STATUS_ACTION_COMPLETE)) {
            PostMessage(window, WM_PROGRESS, timeoutMs, static_cast<LPARAM>(timeoutMs));
            return 1;
        }
        if (mode == 0)
            PostMessage(window, WM_PROGRESS, GetTickCount() - start, static_cast<LPARAM>(timeoutMs));
        // The pause between readings, in steps short enough that a stop is not kept waiting.
        for (int waited = 0; waited < 200; waited += 20) {
            if (ended())
                return 0;
            Sleep(20);
        }
    }
}

int WaitCommandDone() {
    static const std::atomic<bool> never{false};
    return WaitCommandDone(never);
}

int WaitCommandDone(const std::atomic<bool>& stop) {
    const std::uint32_t start = GetTickCount();
    for (;;) {
        short progress = ReadWord(REG_COMMAND_PROGRESS, &stop);
        if (progress >= 100)
            return 1;
        // The pause between readings, in steps short enough that a stop is not kept waiting.
        for (int waited = 0; waited < 200; waited += 20) {
            if (stop.load())
                return 0;
            Sleep(20);
        }
        if (GetTickCount() - start >= 10000)
            return 0;
    }
}

bool SendDriveCommand(std::uint16_t code) {
    const auto value = static_cast<short>(code);
    return g_MultiConnect.WriteAddressValue(REG_COMMAND, value) == value;
}
