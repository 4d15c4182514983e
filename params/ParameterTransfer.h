#pragma once
// Moving the values of all 512 parameters between the table and the drive in 11 blocks (ten of
// 50 parameters, one of 12), each one request through the arbiter. WM_PROGRESS (block, 11) goes
// to the window after every block.
#include "core/ParameterTable.h"
#include "platform/Types.h"

#include <atomic>
#include <vector>

constexpr int PARAMETER_BLOCKS = 11;

struct TransferOutcome {
    std::vector<int> failedBlocks; // block numbers 0..10 that did not go through
    // A download's parameters (addresses, rising) whose values did not reach the drive: the drive
    // did not take the write that carried them, or the value lies outside the limits the drive
    // reported and was not sent.
    std::vector<unsigned> notWritten;
    bool stopped = false;
    bool Complete() const { return failedBlocks.empty() && !stopped; }
};

// Reads the values. A block whose answer is not complete keeps its earlier values.
TransferOutcome UploadParameterValues(CParameterTable& table, HWND progress, const std::atomic<bool>* stop);

// Writes the values the table knows (read from the drive or a file, or edited), in runs of
// consecutive known values; a value never read is never written, nor is a parameter that may not
// be written (MayWriteParameter), nor a value outside the limits the drive reported (which the
// drive would refuse with the whole run). The Modified flags are cleared for what the drive took
// and set for what it did not (not taken, or not sent for its limits): those stay marked as
// modified, and the outcome names them.
TransferOutcome DownloadParameterValues(CParameterTable& table, HWND progress, const std::atomic<bool>* stop);
