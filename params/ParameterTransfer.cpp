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

// A value the download has for the drive: known, and the parameter may be written at all.
bool ForDrive(const CParameterRecord* r) {
    return r && r->ValueKnown && MayWriteParameter(r->Attribute.Get(), ParameterWrite::Download);
}
// A value that goes to the drive: one the drive would not refuse for its limits.
bool Writable(const CParameterRecord* r) {
    return ForDrive(r) && !OutsideDriveLimits(*r, r->Value.Get());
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
        // The values are stored in the read's own turn: a write of another page, which updates the
        // table in its turn, comes wholly before or after.
        const bool read = g_MultiConnect.CallInTurn<bool>(
            REQUEST_PRIORITY_NORMAL, false,
            [&](CQVCOM& link, unsigned char st) {
                if (link.ReadBigData(st, first, registers, buffer) != 4 * n)
                    return false;
                for (int i = 0; i < n; ++i) {
                    const unsigned char* b = buffer + 4 * i;
                    if (CParameterRecord* r = table.RecordOf(first + 2u * static_cast<unsigned>(i))) {
                        r->Value = static_cast<std::int32_t>((std::uint32_t{b[0]} << 24) | (b[1] << 16) |
                                                             (b[2] << 8) | b[3]);
                        r->ValueKnown = ReadGivesValue(r->Attribute.Get()) ? 1 : 0;
                    }
                }
                return true;
            },
            stop);
        if (!read)
            outcome.failedBlocks.push_back(block);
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
        const auto addressOf = [block](int i) {
            return 100u * static_cast<unsigned>(block) + 2u * static_cast<unsigned>(i) + 1u;
        };
        for (int i = 0; i < n;) {
            CParameterRecord* r = table.RecordOf(addressOf(i));
            if (!Writable(r)) {
                if (ForDrive(r)) {
                    // Outside the drive's limits: not sent, and still to be written.
                    r->Modified = 1;
                    outcome.notWritten.push_back(addressOf(i));
                    blockFailed = true;
                }
                ++i;
                continue;
            }
            int end = i;
            unsigned char buffer[512] = {};
            while (end < n) {
                const CParameterRecord* q = table.RecordOf(addressOf(end));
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
            const bool taken = echoed == registers;
            for (int k = i; k < end; ++k) {
                if (CParameterRecord* q = table.RecordOf(addressOf(k)))
                    q->Modified = taken ? 0 : 1;
                if (!taken)
                    outcome.notWritten.push_back(addressOf(k));
            }
            blockFailed = blockFailed || !taken;
            i = end;
        }
        if (blockFailed)
            outcome.failedBlocks.push_back(block);
        PostMessage(progress, WM_PROGRESS, static_cast<WPARAM>(block + 1), PARAMETER_BLOCKS);
    }
    return outcome;
}
