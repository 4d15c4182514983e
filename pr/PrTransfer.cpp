#include "pr/PrTransfer.h"

#include "core/AppMessages.h"
#include "core/MultiConnect.h"
#include "platform/Messages.h"

int PrBlockProgress(int block) {
    // In single precision, truncated, as the drive tools have always shown it.
    return static_cast<int>(static_cast<float>(block + 1) / static_cast<float>(PR_BLOCKS) * 100.0f);
}

namespace {

// One block read of `registers` registers from `first` into `out` (big-endian words); true when
// the whole block came.
bool ReadBlock(std::uint16_t first, int registers, std::uint16_t* out, const std::atomic<bool>& stop) {
    unsigned char buffer[2 * PR_BLOCK_REGISTERS] = {};
    const auto n = static_cast<unsigned short>(registers);
    const short got = g_MultiConnect.CallInTurn<short>(
        REQUEST_PRIORITY_NORMAL, 0,
        [&](CQVCOM& link, unsigned char station) { return link.ReadBigData(station, first, n, buffer); },
        &stop);
    if (got != 2 * registers)
        return false;
    for (int i = 0; i < registers; ++i)
        out[i] = static_cast<std::uint16_t>((buffer[2 * i] << 8) | buffer[2 * i + 1]);
    return true;
}

} // namespace

WorkOutcome UploadPrArea(PrUpload& upload, bool withLimits, HWND progress, const std::atomic<bool>& stop) {
    WorkOutcome outcome;
    auto pass = [&](bool limits) {
        for (int block = 0; block < PR_BLOCKS; ++block) {
            if (stop) {
                outcome.stopped = true;
                return false;
            }
            const std::uint16_t first = PrBlockFirst(block);
            const int n = PrBlockRegisters(block);
            bool whole = true;
            for (int plane = limits ? PR_PLANE_MAX : PR_PLANE_VALUE;
                 plane <= (limits ? PR_PLANE_ATTRIBUTE : 0); ++plane) {
                std::uint16_t* out = upload.words[plane].data() + (first - REG_PR_AREA);
                const bool read =
                    ReadBlock(static_cast<std::uint16_t>(first + PR_PLANE_OFFSETS[plane]), n, out, stop);
                upload.blockRead[plane][block] = read;
                whole = whole && read;
            }
            if (!whole)
                outcome.failedSteps.push_back(limits ? PR_PLANE_STEP + block : block);
            PostMessage(progress, WM_PROGRESS, static_cast<WPARAM>(PrBlockProgress(block)), 100);
        }
        return true;
    };
    if (pass(false) && withLimits)
        pass(true);
    return outcome;
}

void LoadPrUpload(const PrUpload& upload, CPrParameter& image) {
    for (int plane = 0; plane < PR_PLANES; ++plane)
        for (int block = 0; block < PR_BLOCKS; ++block) {
            if (!upload.blockRead[plane][block])
                continue;
            const std::uint16_t first = PrBlockFirst(block);
            for (int i = 0; i < PrBlockRegisters(block); ++i)
                image.SetWord(static_cast<PrPlane>(plane), first + static_cast<unsigned>(i),
                              upload.words[plane][static_cast<std::size_t>(first - REG_PR_AREA + i)]);
        }
}

WorkOutcome DownloadPrArea(const CPrParameter& image, HWND progress, const std::atomic<bool>& stop) {
    WorkOutcome outcome;
    for (int block = 0; block < PR_BLOCKS; ++block) {
        if (stop) {
            outcome.stopped = true;
            break;
        }
        const std::uint16_t first = PrBlockFirst(block);
        const int n = PrBlockRegisters(block);
        unsigned char buffer[2 * PR_BLOCK_REGISTERS] = {};
        image.GetBlock(buffer, first, n);
        const auto count = static_cast<unsigned short>(n);
        const short result = g_MultiConnect.CallInTurn<short>(
            REQUEST_PRIORITY_NORMAL, -1,
            [&](CQVCOM& link, unsigned char station) {
                return link.WriteBigData(station, first, buffer, count);
            },
            &stop);
        if (result != n) // -1 failed, 0 offline: nothing written
            outcome.failedSteps.push_back(block);
        PostMessage(progress, WM_PROGRESS, static_cast<WPARAM>(PrBlockProgress(block)), 100);
    }
    return outcome;
}
