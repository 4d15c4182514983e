#pragma once
// What every fuzz target shares: a property check that ends the run with a message (libFuzzer
// then keeps the input as a crash), and a scratch folder for the targets that go through files.
#include "common/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

[[noreturn]] inline void Fail(const char* file, int line, const char* what, const std::string& detail) {
    std::fprintf(stderr, "\n%s:%d: property broken: %s\n%s\n", file, line, what, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// Bytes as hexadecimal pairs, for the messages.
inline std::string Hex(const unsigned char* data, std::size_t size) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        if (i)
            out += ' ';
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

inline std::string Quoted(const std::string& text) {
    return "\"" + Hex(reinterpret_cast<const unsigned char*>(text.data()), text.size()) + "\"";
}

} // namespace fuzz

#define FUZZ_CHECK(cond, detail)                                                                             \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            ::fuzz::Fail(__FILE__, __LINE__, #cond, (detail));                                               \
    } while (0)

namespace fuzz {

// A device type written to a file and read back as `reread`: it is cut (whole characters) to fit
// its line, and bytes that were no text of code page 936 are not compared. A short one comes back
// whole.
inline void CheckDeviceTypeBack(const std::string& deviceType, const std::string& reread,
                                const std::string& input) {
    const std::string shown =
        input + "\ndevice type " + Quoted(deviceType) + " read back as " + Quoted(reread);
    if (deviceType.find("\xEF\xBF\xBD") == std::string::npos) {
        FUZZ_CHECK(deviceType.compare(0, reread.size(), reread) == 0, shown);
        if (deviceType.size() <= 100)
            FUZZ_CHECK(reread == deviceType, shown);
    }
}

} // namespace fuzz
