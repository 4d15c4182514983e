#pragma once
// Settings values exchanged with the drive by a page worker: the worker reads into and writes from
// plain values, which the page takes from its controls and shows in them on the UI thread. Nothing
// here touches a widget.
#include "core/SettingField.h"

#include <atomic>
#include <optional>
#include <vector>

// One 32-bit parameter to read, and what the read gave.
struct ParamRead {
    unsigned short address = 0;
    bool ok = false; // the read went through; `value` is then what the drive reported
    int value = -1;
};

// The reads of `addresses`, in order, nothing read yet.
std::vector<ParamRead> ParamReads(const std::vector<unsigned short>& addresses);
// Reads each value in order (32 bits, priority 10). Once `stop` is set the rest stay unread; false
// then.
bool ReadParams(std::vector<ParamRead>& reads, const std::atomic<bool>* stop = nullptr);

// A write a page prepared from one of its fields: the field (its first control id), the
// parameter and the value the field may send.
struct FieldWrite {
    int id = 0;
    unsigned short address = 0;
    int value = 0;
    bool written = false; // the drive took it
    // Not taken: what the drive holds, read again after the write (none when that read failed too).
    std::optional<int> held;
};

// Sends the writes in order (32 bits, priority 10), marking those the drive took, and counts them
// as written or failed; a write the drive did not take is followed by a read of what it holds.
void SendFieldWrites(std::vector<FieldWrite>& writes, FieldWriteResult& result);
