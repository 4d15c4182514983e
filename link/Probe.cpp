// qvcom-probe: one short exchange with a drive through the link library.
//
//   qvcom-probe COMn [--station N] [--baud N] [--register R]
//
// Reads the block of registers 0..9 and prints it. With --register it also checks a write: it
// reads the 16-bit register R, writes back the value the register holds and reads it again. No
// other value is ever written, so the drive keeps every setting it had; R must be a plain 16-bit
// setting of the drive (not a command or a 32-bit register). Prints what it saw and, when the
// exchange fails, why; exits 0 when every step succeeded, 1 when one failed, 2 on a wrong call.
#include "link/QVCOM.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: qvcom-probe COMn [--station 1..247] [--baud N] [--register R]\n"
                         "  R: a plain 16-bit register, decimal or 0x hexadecimal; its value is read\n"
                         "     and written back unchanged\n");
    return 2;
}

// The whole text as a number of [low, high], decimal or with 0x hexadecimal; none otherwise.
std::optional<long> Number(const char* text, long low, long high) {
    if (!text || !*text)
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 0);
    if (errno || *end || value < low || value > high)
        return std::nullopt;
    return value;
}

// What a failed transaction's error code means, for the user.
const char* ErrorText(unsigned short code) {
    switch (code) {
    case COM_ERR_NOT_OPEN:
        return "the port is not open";
    case COM_ERR_CRC:
        return "the answer was garbled or of the wrong length (CRC check failed)";
    case COM_ERR_NO_ANSWER:
        return "no valid answer within the receive window (no drive, another station or baud rate, "
               "or the drive refused the request)";
    default:
        return "the exchange failed";
    }
}

// A 16-bit register read: its value, or none after printing why it failed. A register that holds
// 0xFFFF reads as -1 like a failure; only the error code tells them apart.
std::optional<short> ReadRegister(CQVCOM& link, unsigned char station, unsigned short reg, const char* what) {
    const short value = link.ReadAddressValue(station, reg);
    if (value == -1 && link.GetLastErrors() != 0) {
        std::printf("%s of register %u failed: %s (error %u)\n", what, reg, ErrorText(link.GetLastErrors()),
                    link.GetLastErrors());
        return std::nullopt;
    }
    return value;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strncmp(argv[1], "COM", 3) != 0)
        return Usage();
    const std::string port = argv[1];
    long station = 1;
    std::string baud = "38400";
    std::optional<long> checkRegister;
    for (int i = 2; i < argc; i += 2) {
        const char* option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        std::optional<long> number;
        if (std::strcmp(option, "--station") == 0 && (number = Number(value, 1, 247)))
            station = *number;
        else if (std::strcmp(option, "--baud") == 0 && Number(value, 1, 4000000))
            baud = value;
        else if (std::strcmp(option, "--register") == 0 && (number = Number(value, 0, 0xFFFF)))
            checkRegister = number;
        else
            return Usage();
    }

    CQVCOM link;
    link.ConfigCom(port.c_str(), baud.c_str(), "8", "NONE", "1");
    link.SetReceiveTimeOut(100);
    if (!link.OpenCom()) {
        std::printf("qvcom-probe: cannot open %s (error %u): no such port, or it is in use\n", port.c_str(),
                    link.GetLastErrors());
        std::printf("exchange FAILED\n");
        return 1;
    }
    const auto st = static_cast<unsigned char>(station);
    int failures = 0;

    unsigned char block[20];
    if (link.ReadBigData(st, 0, 10, block) == 20) {
        std::printf("registers 0..9:");
        for (int i = 0; i < 10; ++i)
            std::printf(" %u", (block[2 * i] << 8) | block[2 * i + 1]);
        std::printf("\n");
    } else {
        std::printf("block read of registers 0..9 failed: %s (error %u)\n", ErrorText(link.GetLastErrors()),
                    link.GetLastErrors());
        ++failures;
    }

    if (checkRegister) {
        const auto reg = static_cast<unsigned short>(*checkRegister);
        if (const std::optional<short> held = ReadRegister(link, st, reg, "read")) {
            const short echoed = link.WriteAddressValue(st, reg, *held);
            const unsigned short writeError = link.GetLastErrors();
            const std::optional<short> back = ReadRegister(link, st, reg, "read back");
            std::printf("register %u holds %d: written back, echo %d, read back %s\n", reg, *held, echoed,
                        back ? std::to_string(*back).c_str() : "-");
            if (echoed != *held || (echoed == -1 && writeError != 0)) {
                std::printf("write of register %u failed: %s (error %u)\n", reg,
                            writeError ? ErrorText(writeError) : "the drive echoed another value",
                            writeError);
                ++failures;
            } else if (!back || *back != *held) {
                if (back)
                    std::printf("register %u reads %d after the write, not %d\n", reg, *back, *held);
                ++failures;
            }
        } else {
            ++failures;
        }
    }

    link.CloseCom();
    std::printf("%s\n", failures ? "exchange FAILED" : "exchange OK");
    return failures ? 1 : 0;
}
