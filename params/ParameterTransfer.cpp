#include "params/ParameterTransfer.h"

#include "core/AppMessages.h"
#include "core/MultiConnect.h"
#include "platform/Messages.h"

#include <cstring>

namespace {

// Parameters of block b: 50, the last one 12.
int BlockSize(int block) {
    return 50 * (block + 1) > 512 ? 512 - 50 * block : 50;
}

// A value goes to the drive when it is known and the parameter may be written at all.
bool Writable(const CParameterRecord* r) {
    return r && r->ValueKnown && MayWriteParameter(r->Attribute.Get(), ParameterWrite::Download);
}

} // namespace

TransferOutcome UploadParameterValues(CParameterTable& table, HWND progress, const std::atomic<bool>* stop) {
    TransferOutcome outcome;
    unsigned char buffer[256];
    for (int block = 0; block < PARAMETER_BLOCKS; ++block) {
        if (stop && *stop) {
            outcome.stopped = true;
            break;
        }
        const int n = BlockSize(block);
        const auto first = static_cast<unsigned short>(100 * block);
        const auto registers = static_cast<unsigned short>(2 * n);
        std::memset(buffer, 0, sizeof buffer);
        const short got = g_MultiConnect.CallInTurn<short>(
            REQUEST_PRIORITY_NORMAL, 0,
            [&](CQVCOM& link, unsigned char st) { return link.ReadBigData(st, first, registers, buffer); },
            stop);
        if (got == 4 * n) {
            for (int i = 0; i < n; ++i) {
                const unsigned char* b = buffer + 4 * i;
                if (CParameterRecord* r = table.RecordOf(first + 2u * static_cast<unsigned>(i))) {
                    r->Value = static_cast<std::int32_t>((std::uint32_t{b[0]} << 24) | (b[1] << 16) |
                                                         (b[2] << 8) | b[3]);
                    r->ValueKnown = 1;
                }
            }
        } else {
            outcome.failedBlocks.push_back(block);
        }
        PostMessage(progress, WM_PROGRESS, static_cast<WPARAM>(block + 1), PARAMETER_BLOCKS);
    }
    return outcome;
}

TransferOutcome DownloadParameterValues(CParameterTable& table, HWND progress,
                                        const std::atomic<bool>* stop) {
    TransferOutcome outcome;
    for (int block = 0; block < PARAMETER_BLOCKS; ++block) {
        if (stop && *stop) {
            outcome.stopped = true;
            break;
        }
        const int n = BlockSize(block);
        bool blockFailed = false;
        // Runs of consecutive parameters whose values are known and may be written, each one
        // block write.
        for (int i = 0; i < n;) {
            const CParameterRecord* r =
                table.RecordOf(100u * static_cast<unsigned>(block) + 2u * static_cast<unsigned>(i));
            if (!Writable(r)) {
                ++i;
                continue;
            }
            int end = i;
            unsigned char buffer[512] = {};
            while (end < n) {
                const CParameterRecord* q =
                    table.RecordOf(100u * static_cast<unsigned>(block) + 2u * static_cast<unsigned>(end));
                if (!Writable(q))
                    break;
                const auto v = static_cast<std::uint32_t>(q->Value.Get());
                unsigned char* b = buffer + 4 * (end - i);
                b[0] = static_cast<unsigned char>(v >> 24);
                b[1] = static_cast<unsigned char>(v >> 16);
                b[2] = static_cast<unsigned char>(v >> 8);
                b[3] = static_cast<unsigned char>(v);
                ++end;
            }
            const auto first = static_cast<unsigned short>(100 * block + 2 * i);
            const auto registers = static_cast<unsigned short>(2 * (end - i));
            const short echoed = g_MultiConnect.CallInTurn<short>(
                REQUEST_PRIORITY_NORMAL, -1,
                [&](CQVCOM& link, unsigned char st) {
                    return link.WriteBigData(st, first, buffer, registers);
                },
                stop);
            if (echoed == registers) {
                for (int k = i; k < end; ++k)
                    if (CParameterRecord* q = table.RecordOf(100u * static_cast<unsigned>(block) +
                                                             2u * static_cast<unsigned>(k)))
                        q->Modified = 0;
            } else {
                blockFailed = true;
            }
            i = end;
        }
        if (blockFailed)
            outcome.failedBlocks.push_back(block);
        PostMessage(progress, WM_PROGRESS, static_cast<WPARAM>(block + 1), PARAMETER_BLOCKS);
    }
    return outcome;
}
