#include "core/MultiConnect.h"

#include "core/ParameterTable.h"

#include <algorithm>
#include <chrono>

std::atomic<unsigned char> g_StationAddress{1};

CMultiConnect g_MultiConnect;

namespace {
thread_local unsigned t_unanswered = 0;
thread_local unsigned char t_lastException = 0;
} // namespace

unsigned CMultiConnect::UnansweredOnThisThread() {
    return t_unanswered;
}

unsigned char CMultiConnect::LastExceptionOnThisThread() {
    return t_lastException;
}

void CMultiConnect::NoteNoTransaction() {
    t_lastException = 0;
}

void CMultiConnect::NoteUnanswered() {
    ++t_unanswered;
}

void CMultiConnect::NoteAnswer(CQVCOM& link) {
    // The outcome of the call just made: the turn still holds the link for this thread.
    const unsigned short error = link.GetLastErrors();
    t_lastException = link.GetLastException();
    if ((error == COM_ERR_NO_ANSWER && t_lastException == 0) || error == COM_ERR_CRC)
        ++t_unanswered;
}

CMultiConnect::CMultiConnect() : m_pLink(new CQVCOM) {}

CMultiConnect::~CMultiConnect() {
    delete m_pLink;
}

void CMultiConnect::HoldForIdentityCheck() {
    m_checkingThread = std::this_thread::get_id();
    // A call let through just before is still to be made, maybe once the port is open again.
    for (int n = m_callsUnderWay.load(); n != 0; n = m_callsUnderWay.load())
        m_callsUnderWay.wait(n);
}

void CMultiConnect::EndCall() {
    --m_callsUnderWay;
    m_callsUnderWay.notify_all();
}

void CMultiConnect::ReleaseIdentityCheck() {
    m_checkingThread = std::thread::id();
}

bool CMultiConnect::MayReachDrive() const {
    const std::thread::id checking = m_checkingThread.load();
    return checking == std::thread::id() || checking == std::this_thread::get_id();
}

int CMultiConnect::EnqueueRequest(unsigned char priority) {
    std::unique_lock<platform::TimedMutex> lock(m_hMutex, std::chrono::milliseconds(2000));
    if (!lock.owns_lock() || m_Count >= kQueueSize)
        return INVALID_REQUEST_TICKET; // never overwrite a waiting ticket
    ++m_Sequence;
    const int ticket = (m_Sequence & 0xFFF) | (static_cast<int>(priority) << 24);
    m_Queue[m_Count++] = ticket;
    return ticket;
}

int CMultiConnect::WaitRequestTurn(int ticket, const std::atomic<bool>* stop) {
    if (ticket == INVALID_REQUEST_TICKET)
        return 0;
    std::unique_lock<platform::TimedMutex> lock(m_hMutex);
    // Wakes as soon as the head changes rather than polling.
    m_queueMoved.wait_for(lock, std::chrono::milliseconds(kTurnTimeoutMs),
                          [&] { return (stop && stop->load()) || (m_Count > 0 && m_Queue[0] == ticket); });
    return !(stop && stop->load()) && m_Count > 0 && m_Queue[0] == ticket ? 1 : 0;
}

void CMultiConnect::CancelWaits() {
    { std::lock_guard<platform::TimedMutex> lock(m_hMutex); }
    m_queueMoved.notify_all();
}

void CMultiConnect::DequeueRequest(int ticket) {
    if (ticket == INVALID_REQUEST_TICKET)
        return;
    {
        std::lock_guard<platform::TimedMutex> lock(m_hMutex);
        auto end = m_Queue + m_Count;
        auto it = std::find(m_Queue, end, ticket);
        if (it == end)
            return; // gone with a reset
        std::copy(it + 1, end, it);
        --m_Count;
    }
    m_queueMoved.notify_all();
}

void CMultiConnect::ResetQueue() {
    {
        std::lock_guard<platform::TimedMutex> lock(m_hMutex);
        m_Count = 0;
    }
    m_queueMoved.notify_all();
}

int CMultiConnect::QueuedRequests() {
    std::lock_guard<platform::TimedMutex> lock(m_hMutex);
    return m_Count;
}

short CMultiConnect::ReadAddressValue(unsigned char priority, unsigned short address) {
    return CallInTurn<short>(
        priority, -1, [&](CQVCOM& link, unsigned char st) { return link.ReadAddressValue(st, address); });
}

int CMultiConnect::ReadAddressValue32Bit(unsigned char priority, unsigned short address) {
    return CallInTurn<int>(priority, -1, [&](CQVCOM& link, unsigned char st) {
        return link.ReadAddressValue32Bit(st, address);
    });
}

namespace {
// Whether a 32-bit transaction of the link, made in a turn, went through with the drive. Every
// failure returns -1 and leaves its error code (a call clears the code as it starts, a success
// leaves none); any other result is the drive's answer. A -1 with no error is the drive's answer
// too. Offline the link answers 0 at once without the drive: no transaction.
bool WentThrough(CQVCOM& link, int result) {
    return link.GetCurrentUseMode() == USE_MODE_ONLINE && (result != -1 || link.GetLastErrors() == 0);
}

// A write the drive took: it went through and the drive echoed what was written.
bool Taken(CQVCOM& link, int echoed, int value) {
    return WentThrough(link, echoed) && echoed == value;
}

void NoteWritten16(unsigned short address, short value) {
    const auto v = static_cast<std::uint16_t>(value);
    const unsigned char bytes[2] = {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    CMultiConnect::NoteWritten(address, bytes, 1);
}
} // namespace

void CMultiConnect::NoteWritten(unsigned short first, const unsigned char* bytes, unsigned short count) {
    g_ParameterTable.TakeWrittenRegisters(first, bytes, count);
}

void CMultiConnect::NoteWritten32(unsigned short address, int value) {
    // A 32-bit value travels in the register pair that ends at the odd register named; an even
    // register names no pair of the parameter area, and the drive refuses it.
    if ((address & 1u) == 0)
        return;
    const auto v = static_cast<std::uint32_t>(value);
    const unsigned char bytes[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                    static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    NoteWritten(static_cast<unsigned short>(address - 1), bytes, 2);
}

int CMultiConnect::WriteAddressValue32Bit(unsigned char priority, unsigned short address, int value) {
    return CallInTurn<int>(priority, -1, [&](CQVCOM& link, unsigned char st) {
        const int echoed = link.WriteAddressValue32Bit(st, address, value);
        if (Taken(link, echoed, value))
            NoteWritten32(address, value);
        return echoed;
    });
}

bool CMultiConnect::ReadAddressValue32Bit(unsigned char priority, unsigned short address, int& value) {
    return CallInTurn<bool>(priority, false, [&](CQVCOM& link, unsigned char st) {
        value = link.ReadAddressValue32Bit(st, address);
        return WentThrough(link, value);
    });
}

bool CMultiConnect::ReadAddressValue(unsigned char priority, unsigned short address, short& value,
                                     const std::atomic<bool>* stop) {
    return CallInTurn<bool>(
        priority, false,
        [&](CQVCOM& link, unsigned char st) {
            value = link.ReadAddressValue(st, address);
            return WentThrough(link, value);
        },
        stop);
}

bool CMultiConnect::WriteAddressValue32Bit(unsigned char priority, unsigned short address, int value,
                                           int& echoed) {
    return CallInTurn<bool>(priority, false, [&](CQVCOM& link, unsigned char st) {
        echoed = link.WriteAddressValue32Bit(st, address, value);
        // A drive echoes the value it took (the link takes no echo of another value or register).
        if (!Taken(link, echoed, value))
            return false;
        NoteWritten32(address, value);
        return true;
    });
}

bool CMultiConnect::WriteAddressValue(unsigned short address, short value, short& echoed) {
    return CallInTurn<bool>(REQUEST_PRIORITY_NORMAL, false, [&](CQVCOM& link, unsigned char st) {
        echoed = link.WriteAddressValue(st, address, value);
        if (Taken(link, echoed, value))
            NoteWritten16(address, value);
        return WentThrough(link, echoed);
    });
}

short CMultiConnect::WriteAddressValue(unsigned short address, short value) {
    return CallInTurn<short>(REQUEST_PRIORITY_NORMAL, -1, [&](CQVCOM& link, unsigned char st) {
        const short echoed = link.WriteAddressValue(st, address, value);
        if (Taken(link, echoed, value))
            NoteWritten16(address, value);
        return echoed;
    });
}

short CMultiConnect::ReadBigData(unsigned short address, unsigned short count, unsigned char* buffer) {
    return CallInTurn<short>(REQUEST_PRIORITY_NORMAL, 0, [&](CQVCOM& link, unsigned char st) {
        return link.ReadBigData(st, address, count, buffer);
    });
}

short CMultiConnect::WriteBigData(unsigned short address, unsigned char* buffer, unsigned short count) {
    return CallInTurn<short>(REQUEST_PRIORITY_NORMAL, -1, [&](CQVCOM& link, unsigned char st) {
        const short echoed = link.WriteBigData(st, address, buffer, count);
        if (Taken(link, echoed, count))
            NoteWritten(address, buffer, count);
        return echoed;
    });
}

int CMultiConnect::CloseCom() {
    return m_ConnectType == CONNECT_RS232 ? m_pLink->CloseCom() : 0;
}
