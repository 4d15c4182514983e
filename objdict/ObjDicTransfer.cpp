/*
 * Carries out planned block reads and writes of drive registers, one queue turn per block, and
 * returns the plan positions that failed. Read results go through a mutex-guarded queue, and the
 * page is told of progress by posted messages. Once the stop flag is set, the remaining entries
 * are listed as failed without being sent.
 */
#include "objdict/ObjDicTransfer.h"

#include "core/AppMessages.h"
#include "core/MultiConnect.h"
#include "platform/Messages.h"

void OdReadQueue::Push(OdReadResult result) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_reads.push_back(std::move(result));
}

std::vector<OdReadResult> OdReadQueue::Take() {
    std::lock_guard<std::mutex> lock(m_lock);
    // The exchange leaves the queue empty under the same lock, so no result is handed out twice.
    return std::exchange(m_reads, {});
}

int ReadOdFeatureFlags() {
    return g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_FEATURE_FLAGS);
}

std::vector<int> RunOdReads(const std::vector<OdRead>& plan, HWND page, OdReadQueue& queue,
                            const std::atomic<bool>& stop) {
    std::vector<int> failed;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const OdRead& read = plan[i];
        if (stop) {
            failed.push_back(static_cast<int>(i));
            continue;
        }
        // Each object takes two registers, or four bytes, so a read may ask for at most 64
        // objects.
        unsigned char buffer[256] = {};
        const auto registers = static_cast<unsigned short>(2 * read.objects);
        const short got = g_MultiConnect.CallInTurn<short>(
            REQUEST_PRIORITY_NORMAL, 0,
            [&](CQVCOM& link, unsigned char station) {
                return link.ReadBigData(station, read.reg, registers, buffer);
            },
            &stop);
        OdReadResult result{read, {}};
        // A read is counted in bytes: 10 objects are 20 registers and must return 40. RunOdWrites
        // compares its echo with the register count instead.
        if (got == 2 * registers)
            result.values = OdValuesOfBytes(buffer, read.objects);
        else
            failed.push_back(static_cast<int>(i));
        // A failed read is queued too, with no values, and always before its progress message, so
        // the result is there when the page handles it.
        queue.Push(std::move(result));
        if (read.progressAfter)
            PostMessage(page, WM_PROGRESS, static_cast<WPARAM>(read.chunk + 1),
                        static_cast<LPARAM>(read.chunks));
    }
    return failed;
}

std::vector<int> RunOdWrites(const std::vector<OdWrite>& writes, HWND page, const std::atomic<bool>& stop) {
    std::vector<int> failed;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const OdWrite& w = writes[i];
        if (stop) {
            failed.push_back(static_cast<int>(i));
            continue;
        }
        std::vector<unsigned char> buffer = w.bytes;
        const auto registers = static_cast<unsigned short>(2 * w.chunk.objects);
        const short echoed = g_MultiConnect.CallInTurn<short>(
            REQUEST_PRIORITY_NORMAL, 0,
            [&](CQVCOM& link, unsigned char station) {
                return link.WriteBigData(station, w.chunk.first, buffer.data(), registers);
            },
            &stop);
        if (echoed != registers)
            failed.push_back(static_cast<int>(i));
        else
            CMultiConnect::NoteWritten(w.chunk.first, buffer.data(), registers); // parameters among them
        // Posted for a failed write as well, but not for one skipped by the stop flag.
        PostMessage(page, WM_PROGRESS, static_cast<WPARAM>(w.chunk.chunk + 1),
                    static_cast<LPARAM>(w.chunk.chunks));
    }
    return failed;
}
