#include "pr/PrTransfer.h"

#include "core/AppMessages.h"
#include "core/DriveRegisters.h"
#include "core/MultiConnect.h"
#include "params/CommandWaits.h"
#include "platform/Messages.h"

#include <algorithm>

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

namespace {

// One pass over the blocks in `blocks`: the planes from `firstPlane` to `lastPlane` of each.
WorkOutcome UploadPlanes(PrUpload& upload, const PrBlockSet& blocks, int firstPlane, int lastPlane,
                         int failedStep, HWND progress, const std::atomic<bool>& stop) {
    WorkOutcome outcome;
    for (int block = 0; block < PR_BLOCKS; ++block) {
        if (stop) {
            outcome.stopped = true;
            break;
        }
        if (!blocks[static_cast<std::size_t>(block)])
            continue;
        const std::uint16_t first = PrBlockFirst(block);
        const int n = PrBlockRegisters(block);
        bool whole = true;
        for (int plane = firstPlane; plane <= lastPlane; ++plane) {
            std::uint16_t* out = upload.words[plane].data() + (first - REG_PR_AREA);
            const bool read =
                ReadBlock(static_cast<std::uint16_t>(first + PR_PLANE_OFFSETS[plane]), n, out, stop);
            upload.blockRead[plane][block] = read;
            whole = whole && read;
        }
        if (!whole)
            outcome.failedSteps.push_back(failedStep + block);
        PostMessage(progress, WM_PROGRESS, static_cast<WPARAM>(PrBlockProgress(block)), 100);
    }
    return outcome;
}

} // namespace

WorkOutcome UploadPrArea(PrUpload& upload, HWND progress, const std::atomic<bool>& stop) {
    PrBlockSet all;
    all.fill(true);
    return UploadPlanes(upload, all, PR_PLANE_VALUE, PR_PLANE_VALUE, 0, progress, stop);
}

WorkOutcome UploadPrLimits(PrUpload& upload, const PrBlockSet& blocks, HWND progress,
                           const std::atomic<bool>& stop) {
    return UploadPlanes(upload, blocks, PR_PLANE_MAX, PR_PLANE_ATTRIBUTE, PR_PLANE_STEP, progress, stop);
}

void LoadPrUpload(const PrUpload& upload, CPrParameter& image) {
    for (int block = 0; block < PR_BLOCKS; ++block) {
        bool limits = true;
        for (int plane = PR_PLANE_MAX; plane < PR_PLANES; ++plane)
            limits = limits && upload.blockRead[plane][block];
        if (limits)
            image.SetHasLimits(block, true);
    }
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

WorkOutcome UploadPrParameterFromDriverThread(PrUpload& upload, const PrBlockSet& planes, HWND window,
                                              const std::atomic<bool>& stop) {
    WorkOutcome outcome = UploadPrArea(upload, window, stop);
    if (outcome.stopped || std::none_of(planes.begin(), planes.end(), [](bool b) { return b; }))
        return outcome;
    const WorkOutcome limits = UploadPrLimits(upload, planes, window, stop);
    outcome.failedSteps.insert(outcome.failedSteps.end(), limits.failedSteps.begin(),
                               limits.failedSteps.end());
    outcome.stopped = limits.stopped;
    return outcome;
}

WorkOutcome DownloadPrParameterToDriverThread(const CPrParameter& image, HWND window,
                                              const std::atomic<bool>& stop) {
    return DownloadPrArea(image, window, stop);
}

WorkOutcome SavePrParameterThread(HWND window, int settleMs, const std::atomic<bool>& stop) {
    return RunDriveCommand(window, CMD_SAVE_PR, settleMs, stop);
}

WorkOutcome RestorePrParameterThread(HWND window, int settleMs, const std::atomic<bool>& stop) {
    return RunDriveCommand(window, CMD_RESTORE_PR, settleMs, stop);
}
