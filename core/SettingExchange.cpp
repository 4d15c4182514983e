/*
 * Runs batches of 32-bit reads and writes through g_MultiConnect one after another, leaving each
 * outcome in its own entry.
 */
#include "core/SettingExchange.h"

#include "core/MultiConnect.h"

std::vector<ParamRead> ParamReads(const std::vector<unsigned short>& addresses) {
    std::vector<ParamRead> reads;
    reads.reserve(addresses.size());
    for (unsigned short address : addresses)
        reads.push_back({address, false, -1});
    return reads;
}

bool ReadParams(std::vector<ParamRead>& reads, const std::atomic<bool>* stop) {
    for (ParamRead& read : reads) {
        // Tested only between reads, so a read under way is finished first; entries not reached
        // keep what they held.
        if (stop && *stop)
            return false;
        int value = -1;
        read.ok = g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, read.address, value);
        read.value = read.ok ? value : -1;
    }
    return true;
}

void SendFieldWrites(std::vector<FieldWrite>& writes, FieldWriteResult& result) {
    for (FieldWrite& write : writes) {
        int echoed = 0;
        write.written = g_MultiConnect.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, write.address,
                                                              write.value, echoed);
        if (write.written) {
            ++result.written;
            continue;
        }
        // Counted before the read-back, so that the exception looked up on this thread is the
        // write's and not the read's.
        CountFailedWrite(result, write.address);
        write.held = ReadHeldValue(write.address, result);
    }
}
