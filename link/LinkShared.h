#pragma once
// What copies of one link object share: the port, its transaction lock and its signalling. Private
// to the link library (and its tests).
#include "link/AnswerLedger.h"
#include "link/SerialPort.h"
#include "platform/Sync.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

namespace qvcom {

// What copies of one link object share.
struct LinkShared {
    SerialPort port;
    std::atomic<int> connected{0};
    platform::TimedMutex transaction; // one exchange on the port at a time, waited for a bounded time
    std::atomic<int> quietMs{5};      // silence after which the line counts as quiet
    // The answers awaited and the bytes not yet placed (under `transaction`).
    AnswerLedger ledger;
    std::uint64_t exchanges = 0; // transactions made (under `transaction`)
    // The latest time the port was held for answers owed to earlier exchanges, or for a drive
    // known to answer late (steady clock, nanoseconds since its epoch): while it lasts, `owedWaitTo`
    // is when it ends at the latest. A transaction waiting for its turn does not count that time
    // against its own wait.
    std::atomic<long long> owedWaitFrom{0};
    std::atomic<long long> owedWaitTo{0};
    std::mutex lifecycle;                   // open and close
    platform::ManualResetEvent receiveDone; // a receive is over
    platform::ManualResetEvent dataReady;   // input is queued
    std::thread watch;

    ~LinkShared() {
        if (watch.joinable())
            watch.join();
    }
};

} // namespace qvcom
