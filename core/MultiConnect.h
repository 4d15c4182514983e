#pragma once
// The drive-link arbiter: every drive access of the main program takes a ticket, waits until its
// ticket is first in the queue, makes exactly one transaction of the link object and gives its
// place up. The queue is strictly first in, first out; the priority byte of a ticket is carried,
// never compared.
#include "link/QVCOM.h"
#include "platform/Sync.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

constexpr int CONNECT_RS232 = 1;    // the serial link: the only type that reaches a drive
constexpr int CONNECT_USB = 2;      // no transport: every access fails without traffic
constexpr int CONNECT_ETHERCAT = 3; // no transport: every access fails without traffic

constexpr unsigned char REQUEST_PRIORITY_NORMAL = 10;
constexpr unsigned char REQUEST_PRIORITY_POLL = 100; // status poll and reconnect probe

// A ticket that never gets a turn: the queue was full or could not be reached.
constexpr int INVALID_REQUEST_TICKET = -1;

// The station of every transaction of the main program.
extern std::atomic<unsigned char> g_StationAddress;

class CMultiConnect {
public:
    static constexpr int kQueueSize = 100;
    static constexpr int kTurnTimeoutMs = 10000;

    CMultiConnect();
    virtual ~CMultiConnect();
    CMultiConnect(const CMultiConnect&) = delete;
    CMultiConnect& operator=(const CMultiConnect&) = delete;

    // The six accesses. Failure: -1 (ReadBigData: 0 when no transaction was made), when the
    // connection type has no transport, the turn does not come within 10 s, or the link fails (its
    // own failure value passes through).
    short ReadAddressValue(unsigned char priority, unsigned short address);
    int ReadAddressValue32Bit(unsigned char priority, unsigned short address);
    int WriteAddressValue32Bit(unsigned char priority, unsigned short address, int value);
    short WriteAddressValue(unsigned short address, short value);
    short ReadBigData(unsigned short address, unsigned short count, unsigned char* buffer);
    short WriteBigData(unsigned short address, unsigned char* buffer, unsigned short count);

    // The 32-bit read and write with their success told apart from the value, which may be -1 like
    // the failure result: true when the transaction went through with the drive (its turn came,
    // the link is online and reported no error, and a write's echo holds the value written);
    // `value` is then the value read, or the value the drive echoed.
    bool ReadAddressValue32Bit(unsigned char priority, unsigned short address, int& value);
    // The 16-bit read likewise: a register that holds 0xFFFF reads -1 as a failure does. A worker
    // passes its stop flag, as to CallInTurn.
    bool ReadAddressValue(unsigned char priority, unsigned short address, short& value,
                          const std::atomic<bool>* stop = nullptr);
    bool WriteAddressValue32Bit(unsigned char priority, unsigned short address, int value, int& echoed);
    // The 16-bit write likewise: a value of -1 (0xFFFF) echoed by the drive is told apart from a
    // failure by the link's error.
    bool WriteAddressValue(unsigned short address, short value, short& echoed);

    // Transactions of the calling thread that found no answer (the link's time-out passed, or what
    // came was no answer to them) or whose turn never came. Each thread counts its own, so that a
    // page can tell whether the reads of one of its timer ticks went unanswered (CDrivePoll). A
    // request the drive refused was answered.
    static unsigned UnansweredOnThisThread();
    // The exception code (1..255) with which the drive refused the request of the last access this
    // thread made through the arbiter (CQVCOM::GetLastException): a value the drive refused is told
    // apart from one it did not answer. 0 when the drive did not refuse it: it took it, did not
    // answer, or the access made no transaction.
    static unsigned char LastExceptionOnThisThread();

    // Closes the serial port (no ticket); 0 for the other connection types.
    int CloseCom();

    // A write the drive took: `count` registers from `first`, big-endian words in `bytes`. The
    // parameter table follows what the drive now holds (CParameterTable::TakeWrittenRegisters), so
    // that a download never writes back a value another page, the wizard or a tool has changed
    // since. The writes above call it themselves; a caller that makes its own link call in a turn
    // (CallInTurn) calls it after a write the drive took.
    static void NoteWritten(unsigned short first, const unsigned char* bytes, unsigned short count);
    // The same for one 32-bit value written at `address` (a parameter's odd register).
    static void NoteWritten32(unsigned short address, int value);

    // While a reopened port's drive is not yet known to be the one the program works with, only
    // the thread that checks it reaches the drive: the requests of every other thread (a page's
    // work that went on through the loss) fail without traffic, so none of them can write the
    // first drive's values to another one. Each hold is given back by its release.
    void HoldForIdentityCheck();
    void ReleaseIdentityCheck();

    // One direct call of the link object in a turn of its own: takes a ticket (reading the station
    // then), waits for the turn and, when it came on the serial connection, returns
    // call(link, station); otherwise `failure`. The ticket is given up in every case. Worker
    // threads use this around the link calls they make themselves. A worker that is being stopped
    // passes its stop flag: the wait for the turn then ends as soon as the flag is set (and
    // CancelWaits called), failing like a turn that never came.
    template <typename Result, typename Call>
    Result CallInTurn(unsigned char priority, Result failure, Call&& call,
                      const std::atomic<bool>* stop = nullptr);

    int EnqueueRequest(unsigned char priority);
    // 1 when the ticket reached the head, 0 after 10 s (at once for an invalid ticket, or when
    // `stop` is set).
    int WaitRequestTurn(int ticket, const std::atomic<bool>* stop = nullptr);
    // Wakes every waiting request so that those whose stop flag is set give up.
    void CancelWaits();
    void DequeueRequest(int ticket);
    // Empties the queue: requests still waiting never get their turn and fail after 10 s.
    void ResetQueue();
    // Tickets in the queue.
    int QueuedRequests();

    CQVCOM* const m_pLink;
    std::atomic<int> m_ConnectType{0};

private:
    // Counts an unanswered transaction of this thread: its turn did not come, or the link reported
    // no answer or a broken one.
    static void NoteUnanswered();
    static void NoteAnswer(CQVCOM& link);
    static void NoteNoTransaction();

    // Whether the calling thread may reach the drive now (see HoldForIdentityCheck). A thread
    // counts itself in m_callsUnderWay before it asks and out after its call: a hold waits for the
    // calls that were let through before it, so none of them starts on the reopened port.
    bool MayReachDrive() const;
    void EndCall();

    std::atomic<std::thread::id> m_checkingThread{};
    std::atomic<int> m_callsUnderWay{0};
    int m_Queue[kQueueSize] = {};
    int m_Sequence = 0;
    unsigned short m_Count = 0;
    platform::TimedMutex m_hMutex;            // guards m_Queue, m_Count, m_Sequence
    std::condition_variable_any m_queueMoved; // signalled whenever the head may have changed
};

extern CMultiConnect g_MultiConnect;

template <typename Result, typename Call>
Result CMultiConnect::CallInTurn(unsigned char priority, Result failure, Call&& call,
                                 const std::atomic<bool>* stop) {
    const unsigned char station = g_StationAddress;
    NoteNoTransaction();
    const int ticket = EnqueueRequest(priority);
    Result result = failure;
    if (WaitRequestTurn(ticket, stop)) {
        if (m_ConnectType == CONNECT_RS232) {
            ++m_callsUnderWay;
            struct Ending {
                CMultiConnect& arbiter;
                ~Ending() { arbiter.EndCall(); }
            } ending{*this};
            if (MayReachDrive()) {
                result = call(*m_pLink, station);
                NoteAnswer(*m_pLink);
            } else {
                NoteUnanswered();
            }
        }
    } else if (ticket != INVALID_REQUEST_TICKET && !(stop && stop->load())) {
        NoteUnanswered();
    }
    DequeueRequest(ticket);
    return result;
}
