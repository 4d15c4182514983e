#pragma once
// The object dictionary editor's drive work, run on the page's worker: the reads of an upload plan
// and the writes of a download, each request in a turn of its own through the arbiter. The work
// touches neither the page nor its table: it hands every read to a queue that the page drains on
// its own thread (at each WM_PROGRESS and at the work's end), and posts WM_PROGRESS (chunk + 1,
// chunks) after each chunk.
#include "objdict/ObjDicModel.h"
#include "platform/Types.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// The reads that came back, waiting for the page.
class OdReadQueue {
public:
    void Push(OdReadResult result);
    std::vector<OdReadResult> Take();
    // The number of reads the work planned (told by the work, for the page's report).
    void SetPlanSize(std::size_t n) { m_planSize = n; }
    std::size_t PlanSize() const { return m_planSize; }

private:
    std::mutex m_lock;
    std::vector<OdReadResult> m_reads;
    std::atomic<std::size_t> m_planSize{0};
};

// REG_FEATURE_FLAGS as a signed 16-bit value; -1 when it could not be read.
int ReadOdFeatureFlags();
// Runs the reads; returns the places (in `plan`) of those that did not deliver their full size.
// Ends early, with the rest counted as failed, when `stop` is set.
std::vector<int> RunOdReads(const std::vector<OdRead>& plan, HWND page, OdReadQueue& queue,
                            const std::atomic<bool>& stop);
// Runs the writes; returns the places (in `writes`) of those the drive did not take whole.
std::vector<int> RunOdWrites(const std::vector<OdWrite>& writes, HWND page, const std::atomic<bool>& stop);
