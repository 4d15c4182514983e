// qvcom-probe: one short exchange with a drive through the link library.
//
//   qvcom-probe COMn [--station N] [--baud N]
//
// Reads a block of registers, writes a register and reads it back, and prints what it saw.
#include "link/QVCOM.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || std::strncmp(argv[1], "COM", 3) != 0) {
        std::fprintf(stderr, "usage: qvcom-probe COMn [--station N] [--baud N]\n");
        return 2;
    }
    std::string port = argv[1];
    int station = 1;
    std::string baud = "38400";
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--station") == 0)
            station = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--baud") == 0)
            baud = argv[i + 1];
    }

    CQVCOM link;
    link.ConfigCom(port.c_str(), baud.c_str(), "8", "NONE", "1");
    link.SetReceiveTimeOut(100);
    if (!link.OpenCom()) {
        std::fprintf(stderr, "qvcom-probe: cannot open %s (error %u)\n", port.c_str(), link.GetLastErrors());
        return 1;
    }
    const auto st = static_cast<unsigned char>(station);
    int failures = 0;

    unsigned char block[20];
    short got = link.ReadBigData(st, 0, 10, block);
    if (got == 20) {
        std::printf("registers 0..9:");
        for (int i = 0; i < 10; ++i)
            std::printf(" %u", (block[2 * i] << 8) | block[2 * i + 1]);
        std::printf("\n");
    } else {
        std::printf("block read failed (error %u)\n", link.GetLastErrors());
        ++failures;
    }

    const short value = 1234;
    short echoed = link.WriteAddressValue(st, 100, value);
    short back = link.ReadAddressValue(st, 100);
    std::printf("write register 100 = %d: echo %d, read back %d (error %u)\n", value, echoed, back,
                link.GetLastErrors());
    if (echoed != value || back != value)
        ++failures;

    link.CloseCom();
    std::printf("%s\n", failures ? "exchange FAILED" : "exchange OK");
    return failures ? 1 : 0;
}
