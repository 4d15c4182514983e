#pragma once
// What a start-up benchmark measures of its own process: the resident memory.
#include <fstream>
#include <string>

namespace bench {

// Resident memory of this process in kB.
inline long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key)
        if (key == "VmRSS:" && status >> value)
            return value;
    return 0;
}

} // namespace bench
