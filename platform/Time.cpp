/*
 * Provides a millisecond counter and a thread pause on the standard clocks.
 */
#include "platform/Time.h"

#include <chrono>
#include <thread>

std::uint32_t GetTickCount() {
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so 4294967296 ms reads as 0.
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Sleep(std::uint32_t ms) {
    if (ms == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
