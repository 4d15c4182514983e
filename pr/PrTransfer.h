#pragma once
// Moving the PR area between the drive and the PR window's image, in 11 blocks (ten of 50
// registers, one of 12), each block one request through the arbiter. WM_PROGRESS (percent, 100)
// goes to the window after every block: 9, 18, ..., 90, 100.
//
// The transfers run on the window's worker and never touch the image: an upload fills a
// PrUpload that the window then loads into the image on its own thread; a download sends a copy
// of the image taken when it started.
#include "core/Worker.h"
#include "platform/Types.h"
#include "pr/PrParameter.h"

#include <array>
#include <atomic>
#include <cstdint>

// Failed steps of a PR transfer's outcome: block k of the values is step k; the planes of block k
// (any of the four reads) step PR_PLANE_STEP + k.
constexpr int PR_PLANE_STEP = PR_BLOCKS;

// What an upload read: the words of every plane and which blocks of each came whole.
struct PrUpload {
    std::array<std::array<std::uint16_t, PR_AREA_REGISTERS>, PR_PLANES> words{};
    std::array<std::array<bool, PR_BLOCKS>, PR_PLANES> blockRead{};
};

// The percentage after block k.
int PrBlockProgress(int block);

// Blocks of the area, by number (0..10).
using PrBlockSet = std::array<bool, PR_BLOCKS>;

// Reads the values into `upload`. A block whose answer is not complete is a failed step and
// leaves its part of `upload` unread. Stops between blocks when `stop` is set (outcome.stopped).
WorkOutcome UploadPrArea(PrUpload& upload, HWND progress, const std::atomic<bool>& stop);
// Reads the four planes of the blocks in `blocks` into `upload`: a block any of whose four reads
// is not complete is a failed step (PR_PLANE_STEP + block).
WorkOutcome UploadPrLimits(PrUpload& upload, const PrBlockSet& blocks, HWND progress,
                           const std::atomic<bool>& stop);

// Loads the blocks `upload` read into the image; the others keep their words. A block whose
// four planes came is marked as having its limits.
void LoadPrUpload(const PrUpload& upload, CPrParameter& image);

// Writes the values of `image` (a copy the caller owns) in blocks; a block the drive did not take
// is a failed step. Stops between blocks when `stop` is set.
WorkOutcome DownloadPrArea(const CPrParameter& image, HWND progress, const std::atomic<bool>& stop);

// The PR window's four pieces of work, run on its worker (they touch neither the window nor its
// image; `window` receives the progress):
// the values, then the planes of the blocks in `planes` (those whose limits the image lacks);
WorkOutcome UploadPrParameterFromDriverThread(PrUpload& upload, const PrBlockSet& planes, HWND window,
                                              const std::atomic<bool>& stop);
// the values of `image`;
WorkOutcome DownloadPrParameterToDriverThread(const CPrParameter& image, HWND window,
                                              const std::atomic<bool>& stop);
// the drive's save of its PR area, and its restore of the PR defaults, each followed through the
// drive's progress after `settleMs`.
WorkOutcome SavePrParameterThread(HWND window, int settleMs, const std::atomic<bool>& stop);
WorkOutcome RestorePrParameterThread(HWND window, int settleMs, const std::atomic<bool>& stop);
