#pragma once
// Brellix's worker threads (reading and writing all parameters, sampling) talk to the drive
// through g_Link while their page runs. Each one is a CLinkWorker, owned by its page, and known to
// the one registry of the program from its construction to its destruction, so that the end of
// the program stops and joins every one of them before the pages and the link go.
#include "core/Worker.h"

#include <cstddef>

namespace brellix {

class CLinkWorker : public CWorkerThread {
public:
    CLinkWorker();
    ~CLinkWorker();

    // Asks the work to stop at its next step (it checks the flag between its transactions) and
    // waits for its thread.
    void Stop();
};

// Stops and joins every worker of the program (the main dialog's exit calls it first).
void StopAllWorkers();
// Workers that exist now (running or not).
std::size_t WorkerCount();

} // namespace brellix
