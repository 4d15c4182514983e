#pragma once
#include <cstdint>

// Milliseconds since an arbitrary start, wrapping like a 32-bit tick counter.
std::uint32_t GetTickCount();
// Suspends the calling thread for the given milliseconds (0 yields).
void Sleep(std::uint32_t ms);
