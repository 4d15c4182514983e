#pragma once
// Reads the connected drive's view of its 512 parameters (value, maximum, minimum, default,
// attribute word) into g_ParameterTable, in 11 blocks, on a thread of its own. The owner stops
// and joins it before a new connection or before it goes.
#include "core/Worker.h"
#include "platform/Types.h"

#include <atomic>
#include <cstdint>

class CParameterReader {
public:
    CParameterReader() = default;

    // Starts reading (after stopping a reading still under way); WM_PROGRESS (block, 11) goes to
    // `notify` after each block.
    void Start(HWND notify);
    // Stops at the next read and waits for the thread.
    void Stop();
    bool IsRunning() const { return m_worker.IsBusy(); }

    static constexpr int kBlocks = 11;
    static constexpr int kBlockParameters = 50;

private:
    static void Run(HWND notify, const std::atomic<bool>& stop);
    // One plane of a block (`size` parameters from register `start`) into the table.
    static void Store(std::uint16_t plane, unsigned start, int size, const unsigned char* buffer);

    CWorker m_worker; // stops and joins the reading when the reader goes
};
