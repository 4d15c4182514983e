#pragma once
// Reads the connected drive's view of its 512 parameters (value, maximum, minimum, default,
// attribute word) into g_ParameterTable, in 11 blocks, on a thread of its own. The owner stops
// and joins it before a new connection or before it goes.
#include "platform/Types.h"

#include <atomic>
#include <thread>

class CParameterReader {
public:
    CParameterReader() = default;
    ~CParameterReader() { Stop(); }
    CParameterReader(const CParameterReader&) = delete;
    CParameterReader& operator=(const CParameterReader&) = delete;

    // Starts reading (after stopping a reading still under way); WM_PROGRESS (block, 11) goes to
    // `notify` after each block.
    void Start(HWND notify);
    // Stops at the next read and waits for the thread.
    void Stop();
    bool IsRunning() const { return m_running; }

    static constexpr int kBlocks = 11;
    static constexpr int kBlockParameters = 50;

private:
    void Run(HWND notify);

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
};
