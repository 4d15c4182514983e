#include "link/QVCOM.h"

#include "link/LinkShared.h"
#include "link/ModbusFrame.h"
#include "link/SerialPort.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/SerialPorts.h"
#include "platform/Sync.h"
#include "platform/Time.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

using qvcom::Bytes;

namespace {

constexpr int kBaudRates[] = {1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200, 500000};
constexpr int kDefaultBaudIndex = 6; // 38400
constexpr int kNoBaudIndex = -1;     // never configured: the port opens at 9600
constexpr std::size_t kReceiveBufferSize = 1024;
constexpr int kRetryPauseMs = 10;
// How long CloseCom waits for a transaction in flight: longer than any one attempt (a receive
// window of at most 3 s and the write of a request) can take.
constexpr int kCloseWaitMs = 10000;
// The longest receive window there is.
constexpr std::chrono::milliseconds kLongestWindow{3000};
// An answer is awaited until the line has been quiet this many receive windows (and a little
// more, for a busy machine) since its request went out or the last bytes came, and at most the
// longest window: a drive that answers up to about six windows late never has its answer taken
// for another request's.
constexpr int kCoverWindows = 6;
constexpr std::chrono::milliseconds kCoverSlack{100};
// A request whose cover passed in silence is still placed with an answer that comes until the line
// has been quiet this long: a drive that answers one request after another as late as the longest
// window, once or with every answer, never has such an answer taken for a later request's. Nothing
// waits for these answers; the first answer after such a silence that could be theirs is taken as
// theirs, and its own request is asked again once the line is quiet (Hold).
constexpr std::chrono::milliseconds kKeepUnanswered = kLongestWindow + kCoverSlack;
// However long a drive's backlog, one attempt listens no longer than this.
constexpr std::chrono::milliseconds kLongestListen{10000};
// The command-buffer read takes what comes, up to this many bytes.
constexpr std::size_t kCmdBufferAnswerMax = 20;

// The silence after which the line is taken to be quiet: 3.5 characters, and at least 5 ms, since
// serial adapters and the system's scheduling can hold received bytes back for a few milliseconds.
int QuietMs(const qvcom::LineSettings& s) {
    const int bits = 1 + s.dataBits + (s.parity == qvcom::Parity::None ? 0 : 1) +
                     (s.stopBits == qvcom::StopBits::Two ? 2 : 1);
    const long us = std::max(5000L, 3'500'000L * bits / std::max(s.baudRate, 1));
    return static_cast<int>((us + 999) / 1000);
}

int BaudIndexOfRate(long rate) {
    // The text "128000" chooses the 500000 entry.
    if (rate == 128000)
        return 9;
    for (int i = 0; i < 9; ++i)
        if (kBaudRates[i] == rate)
            return i;
    return kDefaultBaudIndex;
}

int RateOfBaudIndex(int index) {
    return index >= 0 && index < 10 ? kBaudRates[index] : 9600;
}

std::string Upper(const char* text) {
    std::string s = text ? text : "";
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The Chinese parity words, as the code page 936 bytes older callers pass and as UTF-8.
bool IsWord(const std::string& s, const char* gbk, const char* utf8) {
    return s == gbk || s == utf8;
}

// The outcome of a thread's last transaction on a link object: each thread keeps its own for the
// few objects it used last, so that the error a thread reads after its call is that call's, not
// that of another thread's call made meanwhile on the same object.
struct ThreadOutcome {
    std::uint64_t key = 0; // the object's CQVCOM::m_nOutcomeKey; 0: the slot is free
    std::uint64_t used = 0;
    unsigned short error = 0;
    unsigned char exception = 0;
};
thread_local ThreadOutcome t_outcomes[CQVCOM::kOutcomesKept];
thread_local std::uint64_t t_outcomeUses = 0;
std::atomic<std::uint64_t> g_outcomeKeys{0};

const ThreadOutcome* FindThreadOutcome(std::uint64_t key) {
    for (const ThreadOutcome& o : t_outcomes)
        if (o.key == key)
            return &o;
    return nullptr;
}

// The calling thread's slot for an object; a new one takes the place of the least recently used.
ThreadOutcome& ThreadOutcomeOf(std::uint64_t key) {
    ThreadOutcome* slot = &t_outcomes[0];
    for (ThreadOutcome& o : t_outcomes) {
        if (o.key == key) {
            slot = &o;
            break;
        }
        if (o.used < slot->used)
            slot = &o;
    }
    if (slot->key != key)
        *slot = ThreadOutcome{key};
    slot->used = ++t_outcomeUses;
    return *slot;
}

} // namespace

// What one kind of transaction expects of its answer.
struct CQVCOM::Exchange {
    qvcom::AnswerShape shape; // station, function, length, byte count or echo
    int attempts;
    int pauseMs;            // after each failed attempt
    bool reportShort;       // report a short answer as COM_ERR_NO_ANSWER
    bool lengthTest = true; // a short answer fails as short (else as a CRC error)
    bool resync = true;     // stray bytes before the answer are skipped (else they fail the attempt)
};

// What one attempt heard besides its answer.
struct CQVCOM::Attempt {
    std::size_t stray = 0;     // bytes that began no awaited answer
    std::size_t broken = 0;    // bytes of an answer not taken (more bytes came with it)
    int late = 0;              // answers owed to earlier exchanges' requests
    unsigned char refusal = 0; // the exception code of the drive's refusal
};

CQVCOM::CQVCOM()
    : m_shared(std::make_shared<qvcom::LinkShared>()), m_strPortName("COM1"), m_nBaudIndex(kNoBaudIndex),
      m_nDataBits(0), m_nParity(0), m_nStopBits(0), m_nFlowControl(0), m_nUseMode(USE_MODE_ONLINE),
      m_nReceiveTimeOut(50), m_hReportWnd(nullptr), m_nLastError(0), m_nOutcomeKey(++g_outcomeKeys) {
    if (!m_shared->port.CanSignal())
        m_nLastError = COM_ERR_NO_EVENT;
}

CQVCOM::CQVCOM(const CQVCOM& other)
    : m_shared(other.m_shared), m_pHexBuffer(other.m_pHexBuffer), m_strPortName(other.m_strPortName),
      m_nBaudIndex(other.m_nBaudIndex), m_nDataBits(other.m_nDataBits), m_nParity(other.m_nParity),
      m_nStopBits(other.m_nStopBits), m_nFlowControl(other.m_nFlowControl),
      m_nUseMode(other.m_nUseMode.load()), m_nReceiveTimeOut(other.m_nReceiveTimeOut.load()),
      m_hReportWnd(other.m_hReportWnd.load()), m_nLastError(other.m_nLastError.load()),
      m_nLastException(other.m_nLastException.load()), m_nOutcomeKey(++g_outcomeKeys) {}

CQVCOM& CQVCOM::operator=(const CQVCOM& other) {
    if (this == &other)
        return *this;
    if (m_shared != other.m_shared && m_shared.use_count() == 1)
        CloseCom();
    m_shared = other.m_shared;
    m_pHexBuffer = other.m_pHexBuffer;
    m_strPortName = other.m_strPortName;
    m_nBaudIndex = other.m_nBaudIndex;
    m_nDataBits = other.m_nDataBits;
    m_nParity = other.m_nParity;
    m_nStopBits = other.m_nStopBits;
    m_nFlowControl = other.m_nFlowControl;
    m_nUseMode = other.m_nUseMode.load();
    m_nReceiveTimeOut = other.m_nReceiveTimeOut.load();
    m_hReportWnd = other.m_hReportWnd.load();
    m_nLastError = other.m_nLastError.load();
    m_nLastException = other.m_nLastException.load();
    // The outcome copied from the other holds for every thread, not what one kept of earlier calls.
    m_nOutcomeKey = ++g_outcomeKeys;
    return *this;
}

CQVCOM::~CQVCOM() {
    // The last holder ends the connection; the watch thread is joined before the port goes.
    if (m_shared.use_count() == 1)
        CloseCom();
}

// ---------------------------------------------------------------------------------------------
// Settings

int CQVCOM::ConfigCom(char* const port, char* const baud, char* const dataBits, char* const parity,
                      char* const stopBits) {
    return ConfigCom(static_cast<const char*>(port), static_cast<const char*>(baud),
                     static_cast<const char*>(dataBits), static_cast<const char*>(parity),
                     static_cast<const char*>(stopBits));
}

int CQVCOM::ConfigCom(const char* port, const char* baud, const char* dataBits, const char* parity,
                      const char* stopBits) {
    std::string name = Upper(port);
    m_strPortName = name.compare(0, 3, "COM") == 0 ? name : "COM1";

    m_nBaudIndex = BaudIndexOfRate(std::strtol(baud ? baud : "", nullptr, 10));

    m_nDataBits = (dataBits && std::strcmp(dataBits, "7") == 0) ? 0 : 1;

    std::string p = Upper(parity);
    if (p == "ODD" || IsWord(p, "\xC6\xE6", "\xE5\xA5\x87"))
        m_nParity = 1;
    else if (p == "EVEN" || IsWord(p, "\xC5\xBC", "\xE5\x81\xB6"))
        m_nParity = 2;
    else
        m_nParity = 0; // "NONE", its Chinese word and anything else

    std::string s = stopBits ? stopBits : "";
    m_nStopBits = s == "1.5" ? 1 : s == "2" ? 2 : 0;
    return 1;
}

int CQVCOM::ConfigCom(unsigned char port, short baud) {
    m_strPortName = "COM" + std::to_string(port);
    m_nBaudIndex = BaudIndexOfRate(static_cast<unsigned short>(baud));
    m_nDataBits = 1;
    m_nParity = 0;
    m_nStopBits = 0;
    return 1;
}

int CQVCOM::SetReceiveTimeOut(unsigned short ms) {
    if (ms >= 5 && ms <= 3000) {
        m_nReceiveTimeOut = ms;
        return 1;
    }
    m_nReceiveTimeOut = 50;
    return 0;
}

unsigned short CQVCOM::GetReceiveTimeOut() {
    return m_nReceiveTimeOut;
}
void CQVCOM::SetCurrentUseMode(int mode) {
    m_nUseMode = mode;
}
int CQVCOM::GetCurrentUseMode() {
    return m_nUseMode;
}
void CQVCOM::SetReportHWND(HWND wnd) {
    m_hReportWnd = wnd;
}
unsigned short CQVCOM::GetLastErrors() {
    const ThreadOutcome* own = FindThreadOutcome(m_nOutcomeKey);
    return own ? own->error : m_nLastError.load();
}
unsigned char CQVCOM::GetLastException() {
    const ThreadOutcome* own = FindThreadOutcome(m_nOutcomeKey);
    return own ? own->exception : m_nLastException.load();
}
void CQVCOM::SetLastError(unsigned short code) {
    m_nLastError = code;
    ThreadOutcomeOf(m_nOutcomeKey).error = code;
}
void CQVCOM::SetLastException(unsigned char code) {
    m_nLastException = code;
    ThreadOutcomeOf(m_nOutcomeKey).exception = code;
}
int CQVCOM::GetConnectStatus() {
    return m_shared->connected;
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

int CQVCOM::OpenCom() {
    qvcom::LinkShared& link = *m_shared;
    std::lock_guard<std::mutex> life(link.lifecycle);
    if (link.connected)
        return 0;
    if (link.watch.joinable())
        link.watch.join();

    std::string path = platform::ResolveComPortName(m_strPortName);
    if (path.empty() || link.port.Open(path) != qvcom::OpenResult::Opened) {
        link.connected = 0;
        Report(COM_ERR_OPEN_FAILED, true);
        return 0;
    }
    link.port.PurgeAll();
    if (!ConfigComDCB(&link.port)) {
        link.port.Close();
        return 0;
    }
    link.quietMs = QuietMs(StoredLineSettings());
    link.receiveDone.Reset();
    link.dataReady.Reset();
    link.connected = 1;
    try {
        link.watch = std::thread(&CQVCOM::WatchThread, &link);
    } catch (const std::system_error&) {
        link.connected = 0;
        link.port.Close();
        return 0;
    }
    return 1;
}

int CQVCOM::CloseCom() {
    qvcom::LinkShared& link = *m_shared;
    std::lock_guard<std::mutex> life(link.lifecycle);
    if (!link.connected) {
        if (link.watch.joinable())
            link.watch.join();
        return 1;
    }
    // No transaction starts from now on, and one in flight makes no further attempt; the port
    // closes only when it is over, so that its answer is not cut off and none of its requests goes
    // out on a port opened after this. Should it hold the port beyond all reason, the port closes
    // under it all the same (its reads and writes then fail at once).
    link.connected = 0;
    const bool waited = link.transaction.try_lock_for(std::chrono::milliseconds(kCloseWaitMs));
    link.receiveDone.Set();
    link.dataReady.Set();
    bool closed = link.port.Close(); // also releases the watch thread's wait on the port
    if (link.watch.joinable())
        link.watch.join();
    // A port opened later owes nothing, and its drive is learnt afresh (unless a transaction
    // still holds the ledger).
    if (waited)
        link.ledger.Reset();
    if (waited)
        link.transaction.unlock();
    return closed ? 1 : 0;
}

int CQVCOM::ConfigComDCB(void* port) {
    return static_cast<qvcom::SerialPort*>(port)->Configure(StoredLineSettings()) ? 1 : 0;
}

qvcom::LineSettings CQVCOM::StoredLineSettings() const {
    qvcom::LineSettings s;
    s.baudRate = RateOfBaudIndex(m_nBaudIndex);
    s.dataBits = m_nDataBits == 0 ? 7 : 8;
    s.parity = m_nParity == 1   ? qvcom::Parity::Odd
               : m_nParity == 2 ? qvcom::Parity::Even
                                : qvcom::Parity::None;
    s.stopBits = m_nStopBits == 1   ? qvcom::StopBits::OneAndHalf
                 : m_nStopBits == 2 ? qvcom::StopBits::Two
                                    : qvcom::StopBits::One;
    s.flow = m_nFlowControl == 1   ? qvcom::FlowControl::RtsCts
             : m_nFlowControl == 2 ? qvcom::FlowControl::XonXoff
                                   : qvcom::FlowControl::None;
    return s;
}

// Paces itself on the receive signals while the port is open: when input is queued it signals
// "data ready" and waits until a receive is over. It reads nothing itself.
void CQVCOM::WatchThread(qvcom::LinkShared* link) {
    while (link->connected) {
        if (link->port.QueuedInput() > 0) {
            link->dataReady.Set();
            link->receiveDone.Wait();
            link->receiveDone.Reset();
            continue;
        }
        auto wait = link->port.WaitForInput(1000);
        if (wait == qvcom::SerialPort::Wait::Closed)
            break;
        if (wait != qvcom::SerialPort::Wait::Input)
            Sleep(10);
    }
}

// ---------------------------------------------------------------------------------------------
// Port input and output

unsigned long CQVCOM::WriteComm(void* port, unsigned char* const data, unsigned long length) {
    // A write may take 50 ms a byte plus two seconds.
    int limit = static_cast<int>(std::min<unsigned long>(length * 50 + 2000, 60000));
    return static_cast<unsigned long>(static_cast<qvcom::SerialPort*>(port)->Write(data, length, limit));
}

unsigned long CQVCOM::ReadComm(void* port, unsigned char* buffer, unsigned long max) {
    auto* p = static_cast<qvcom::SerialPort*>(port);
    std::size_t queued = p->QueuedInput();
    if (queued == 0)
        return 0;
    return static_cast<unsigned long>(p->ReadQueued(buffer, std::min<std::size_t>(max, queued)));
}

// The receive of every transaction: collects bytes until `expected` have arrived or the receive
// window (counted from the start) has passed. Instead of sleeping between polls it waits on the
// port, so it wakes as soon as bytes arrive; bytes that arrive together are taken together.
unsigned short CQVCOM::ReadComThread(CByteArray& out, unsigned short expected) {
    out.clear();
    return static_cast<unsigned short>(Receive(out, expected, std::chrono::steady_clock::now()));
}

// Appends to `out` until it holds `expected` bytes or the window that began at `start` is over.
// It does not wait for the line to fall quiet after the answer. (The transactions receive through
// the ledger of awaited answers instead: Listen.)
std::size_t CQVCOM::Receive(CByteArray& out, std::size_t expected,
                            std::chrono::steady_clock::time_point start) {
    qvcom::LinkShared& link = *m_shared;
    unsigned char buffer[kReceiveBufferSize];
    const int window = m_nReceiveTimeOut;
    auto left = [&] {
        return window - static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now() - start)
                                             .count());
    };
    while (out.size() < expected && out.size() < kReceiveBufferSize) {
        // The last look comes after the window: bytes already queued then arrived in time, also
        // when this thread was kept from reading them (a busy machine) until the window was over.
        const int wait = std::max(0, left());
        if (link.port.WaitForInput(wait) != qvcom::SerialPort::Wait::Input)
            break; // the window is over, or the device is gone or closing
        unsigned long n =
            ReadComm(&link.port, buffer, static_cast<unsigned long>(kReceiveBufferSize - out.size()));
        out.insert(out.end(), buffer, buffer + n);
        if (wait == 0)
            break;
    }
    link.receiveDone.Set();
    return out.size();
}

// ---------------------------------------------------------------------------------------------
// Frames

unsigned short CQVCOM::CRC_Check(unsigned char* data, unsigned short length) {
    return qvcom::Crc16Modbus(data, length);
}

int CQVCOM::CByteArrary_CRC_CHECK(CByteArray& frame) {
    return frame.size() >= 7 && qvcom::CrcMatches(frame) ? 1 : 0;
}

void CQVCOM::CutOutValidData(CByteArray& frame, unsigned char station, unsigned char function,
                             unsigned short length) {
    qvcom::CutOutValidData(frame, station, function, length);
}

CByteVariant CQVCOM::ByteArraryToVariant(CByteArray& bytes) {
    return CByteVariant(bytes);
}

// ---------------------------------------------------------------------------------------------
// Transactions

void CQVCOM::Report(unsigned short code, bool record) {
    if (record)
        SetLastError(code);
    if (HWND wnd = m_hReportWnd.load())
        PostMessage(wnd, WM_COM_REPORT, 0, code);
}

CQVCOM::Prologue CQVCOM::Begin(bool recordNotOpen, int mutexWaitMs) {
    SetLastError(0);
    SetLastException(0);
    if (m_nUseMode == USE_MODE_OFFLINE)
        return Prologue::Offline;
    if (!m_shared->connected) {
        Report(COM_ERR_NOT_OPEN, recordNotOpen);
        return Prologue::NotConnected;
    }
    if (!TakeTurn(mutexWaitMs)) {
        // Another transaction kept the port for the whole wait: fail without traffic.
        Report(COM_ERR_NO_ANSWER, true);
        return Prologue::Busy;
    }
    if (!m_shared->connected) {
        // The port was closed while this one waited for its turn.
        m_shared->transaction.unlock();
        Report(COM_ERR_NOT_OPEN, recordNotOpen);
        return Prologue::NotConnected;
    }
    return Prologue::Go;
}

// Waits up to `waitMs` for the port; the time the holder spent meanwhile waiting out an answer
// owed to an earlier exchange is added to the wait, as the port was then held for that exchange.
bool CQVCOM::TakeTurn(int waitMs) {
    using Clock = std::chrono::steady_clock;
    const qvcom::LinkShared& link = *m_shared;
    auto at = [](long long ns) { return Clock::time_point(Clock::duration(ns)); };
    const auto start = Clock::now();
    Clock::duration added{};
    for (;;) {
        const auto left = start + std::chrono::milliseconds(waitMs) + added - Clock::now();
        if (m_shared->transaction.try_lock_for(std::max(left, Clock::duration::zero())))
            return true;
        const auto held = std::min(at(link.owedWaitTo.load()), Clock::now()) -
                          std::max(at(link.owedWaitFrom.load()), start);
        if (held <= added)
            return false;
        added = held;
    }
}

void CQVCOM::End() {
    m_shared->transaction.unlock();
}

// ---------------------------------------------------------------------------------------------
// The exchange of one transaction
//
// Every request whose answer has not come is awaited (the ledger, link/AnswerLedger.h), and each
// frame that comes is placed with the oldest request it answers. A frame placed with a request of
// an earlier exchange is a late answer and is dropped; only the exchange's own answer ends it. So
// however late a drive answers, and however many answers it still owes, a transaction returns its
// own request's answer or fails.

CQVCOM::Clock::duration CQVCOM::AnswerWindow() const {
    // A drive that keeps answering late is given the time it takes, half as much again, up to the
    // longest window there is; retries would only queue up behind its answers.
    const Clock::duration window = std::chrono::milliseconds(m_nReceiveTimeOut.load());
    const Clock::duration late = m_shared->ledger.Lateness();
    return std::clamp<Clock::duration>(late + late / 2, window, kLongestWindow);
}

void CQVCOM::MarkHeld(Clock::time_point from, Clock::time_point to) {
    m_shared->owedWaitFrom = from.time_since_epoch().count();
    m_shared->owedWaitTo = to.time_since_epoch().count();
}

std::size_t CQVCOM::TakeInput() {
    qvcom::LinkShared& link = *m_shared;
    unsigned char buffer[kReceiveBufferSize];
    const unsigned long n = ReadComm(&link.port, buffer, sizeof buffer);
    link.ledger.Heard(buffer, n, Clock::now());
    return n;
}

CQVCOM::Got CQVCOM::PlaceInput(std::uint64_t exchange, const Exchange& how, Attempt& attempt,
                               CByteArray& answer) {
    qvcom::AnswerLedger& ledger = m_shared->ledger;
    const Clock::duration window = std::chrono::milliseconds(m_nReceiveTimeOut.load());
    for (;;) {
        qvcom::AnswerLedger::Placed placed = ledger.Place(exchange, Clock::now(), window);
        switch (placed.kind) {
        case qvcom::AnswerLedger::Kind::NeedMore:
            return Got::Nothing;
        case qvcom::AnswerLedger::Kind::Stray:
            ++attempt.stray;
            break;
        case qvcom::AnswerLedger::Kind::Late:
            ++attempt.late;
            break;
        case qvcom::AnswerLedger::Kind::Answer:
            // An answer followed, in the same read, by bytes that begin no awaited answer is not
            // taken (its length would be another one's), nor, where the answer must begin with
            // the first byte received, one after stray bytes.
            if ((ledger.Pending() > 0 && !ledger.PendingBeginsAnswer()) ||
                (!how.resync && attempt.stray > 0)) {
                attempt.broken += placed.frame.size();
                return Got::Broken;
            }
            answer = std::move(placed.frame);
            return Got::Answer;
        case qvcom::AnswerLedger::Kind::Refusal:
            attempt.refusal = placed.frame[2];
            return Got::Refusal;
        }
    }
}

CQVCOM::Got CQVCOM::Settle(std::uint64_t exchange, const Exchange& how, CByteArray& answer) {
    qvcom::LinkShared& link = *m_shared;
    qvcom::AnswerLedger& ledger = link.ledger;
    TakeInput();
    Attempt attempt;
    Got got = PlaceInput(exchange, how, attempt, answer);
    if (got == Got::Answer)
        return got;
    if (got == Got::Refusal)
        SetLastException(attempt.refusal);
    if (attempt.stray == 0 && ledger.Pending() == 0)
        return Got::Nothing;
    // Stray bytes, or an answer still coming: the request waits until the line has been quiet,
    // for at most one window, placing what still comes. What is left then is dropped.
    const auto quiet = std::chrono::milliseconds(link.quietMs.load());
    const Clock::time_point end = Clock::now() + AnswerWindow();
    Clock::time_point quietUntil = Clock::now() + quiet;
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(std::min(quietUntil, end) - Clock::now());
        if (left.count() <= 0 || !link.connected ||
            link.port.WaitForInput(static_cast<int>(left.count())) != qvcom::SerialPort::Wait::Input)
            break;
        TakeInput();
        got = PlaceInput(exchange, how, attempt, answer);
        if (got == Got::Answer)
            return got;
        if (got == Got::Refusal)
            SetLastException(attempt.refusal);
        quietUntil = Clock::now() + quiet;
    }
    ledger.DropPending();
    return Got::Nothing;
}

CQVCOM::Got CQVCOM::Listen(std::uint64_t exchange, const Exchange& how, Clock::time_point begun,
                           Clock::time_point sent, Attempt& attempt, CByteArray& answer) {
    qvcom::LinkShared& link = *m_shared;
    const Clock::duration window = AnswerWindow();
    const Clock::time_point ownEnd = sent + std::chrono::milliseconds(m_nReceiveTimeOut.load());
    const Clock::time_point latest = sent + kLongestListen;
    Clock::time_point deadline = sent + window;
    int late = 0;
    for (bool lastLook = false;;) {
        const Got got = PlaceInput(exchange, how, attempt, answer);
        if (got != Got::Nothing)
            return got;
        if (attempt.late != late && link.connected) {
            // An answer owed to an earlier request came: this one's follows it (unless the port is
            // being closed, which waits for this attempt).
            late = attempt.late;
            deadline = std::min(std::max(deadline, Clock::now() + window), latest);
            MarkHeld(begun, deadline);
        } else if (deadline > ownEnd) {
            MarkHeld(ownEnd, deadline); // the drive is known to answer late
        }
        // As many bytes as the answer has came, and none of them begins it (the command-buffer read
        // takes what comes, up to 20 bytes): the attempt is over.
        const std::size_t received = attempt.stray + link.ledger.Pending();
        if (how.shape.length == 0 ? received >= kCmdBufferAnswerMax
                                  : received >= how.shape.length && !link.ledger.PendingBeginsAnswer())
            return Got::Nothing;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (lastLook && left.count() <= 0)
            return Got::Nothing;
        // The last look comes after the window: bytes already queued then arrived in time, also
        // when this thread was kept from reading them (a busy machine) until the window was over.
        const int wait = static_cast<int>(std::max<long long>(0, left.count()));
        lastLook = wait == 0;
        if (link.port.WaitForInput(wait) != qvcom::SerialPort::Wait::Input)
            return Got::Nothing; // the window is over, or the device is gone or closing
        TakeInput();
    }
}

CQVCOM::Got CQVCOM::Hold(std::uint64_t exchange, const Exchange& how, Clock::time_point begun,
                         Attempt& attempt, CByteArray& answer) {
    qvcom::LinkShared& link = *m_shared;
    qvcom::AnswerLedger& ledger = link.ledger;
    const Clock::time_point latest = Clock::now() + kLongestListen;
    bool quiet = false;
    for (;;) {
        const Got got = PlaceInput(exchange, how, attempt, answer);
        if (got == Got::Answer || got == Got::Refusal)
            return got;
        const Clock::time_point quietUntil = ledger.QuietUntil(kKeepUnanswered);
        const Clock::time_point until = std::min(quietUntil, latest);
        MarkHeld(begun, until);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0 || !link.connected ||
            link.port.WaitForInput(static_cast<int>(left.count())) != qvcom::SerialPort::Wait::Input) {
            quiet = until == quietUntil && link.connected;
            break;
        }
        TakeInput();
    }
    // A backlog of late answers: the next attempts wait as long as the drive takes, so that their
    // retries stop adding to it.
    if (attempt.late >= 2)
        ledger.LearnFromBacklog();
    // The drive is still answering earlier requests after the longest listen: its answers stay
    // awaited, and the ones still to come are placed with their requests.
    if (!quiet)
        return Got::Nothing;
    // Nothing came for as long as any answer is awaited: none will come.
    ledger.DropPending();
    ledger.Forget();
    return Got::Nothing;
}

// Attempts the exchange: request out, answer in, checked as `how` says. On success `answer` holds
// the answer.
//
// Before a request goes out, what is on the line is placed (Settle): the late answer of an earlier
// attempt of the same exchange is its answer. When an attempt met late answers of earlier
// exchanges and its own did not follow, the frame taken for an earlier request's may have been its
// own (that request having gone unanswered), or its own is still to come behind them: it listens
// until the line has been quiet for as long as any answer is awaited (Hold), so that the next
// attempt goes out on a line that owes nothing. A drive that says nothing at all costs no more than
// its windows: nothing is waited for that did not begin to come.
bool CQVCOM::Transact(const CByteArray& request, const Exchange& how, CByteArray& answer) {
    qvcom::LinkShared& link = *m_shared;
    qvcom::AnswerLedger& ledger = link.ledger;
    const std::uint64_t exchange = ++link.exchanges;
    const Clock::time_point begun = Clock::now();
    const std::size_t expected = how.shape.length ? how.shape.length : kCmdBufferAnswerMax;
    auto finish = [&](bool ok) {
        link.owedWaitTo =
            std::min<long long>(link.owedWaitTo.load(), Clock::now().time_since_epoch().count());
        link.receiveDone.Set();
        if (ok) {
            // A success leaves no error, also after failed attempts (they were reported).
            SetLastError(0);
            SetLastException(0);
        } else {
            answer.clear();
            // Nothing at all came: the drive is silent rather than late.
            if (ledger.LastHeard() < begun)
                ledger.NoteSilence();
        }
        return ok;
    };
    for (int attempt = 0; attempt < how.attempts; ++attempt) {
        // Once the port is being closed, no further attempt starts (CloseCom waits for this one).
        if (attempt > 0 && !link.connected)
            break;
        ledger.Expire(Clock::now(), kKeepUnanswered);
        if (Settle(exchange, how, answer) == Got::Answer)
            return finish(true);
        WriteComm(&link.port, const_cast<unsigned char*>(request.data()),
                  static_cast<unsigned long>(request.size()));
        const Clock::time_point sent = Clock::now();
        ledger.Sent(how.shape, exchange, sent,
                    std::min<Clock::duration>(kCoverWindows * AnswerWindow() + kCoverSlack, kLongestWindow));
        Attempt heard;
        Got got = Listen(exchange, how, begun, sent, heard, answer);
        if (got == Got::Nothing && how.shape.length == 0) {
            // The command-buffer read: all that came from the frame start on, its CRC at its end.
            answer = ledger.TakePending(exchange);
            if (CByteArrary_CRC_CHECK(answer))
                return finish(true);
        }
        if (got == Got::Answer)
            return finish(true);
        if (got == Got::Refusal) {
            // The drive answered with an exception: no answer to the request, told apart by its code.
            SetLastException(heard.refusal);
            Report(COM_ERR_NO_ANSWER, true);
        } else {
            const std::size_t received = heard.stray + heard.broken + ledger.Pending() + answer.size();
            if (how.lengthTest && received < expected) {
                if (how.reportShort)
                    Report(COM_ERR_NO_ANSWER, true);
            } else {
                Report(COM_ERR_CRC, true);
            }
            answer.clear();
        }
        if (got == Got::Nothing && heard.late > 0) {
            got = Hold(exchange, how, begun, heard, answer);
            if (got == Got::Answer)
                return finish(true);
            if (got == Got::Refusal)
                SetLastException(heard.refusal);
        }
        if (how.pauseMs > 0)
            Sleep(static_cast<std::uint32_t>(how.pauseMs));
    }
    return finish(false);
}

short CQVCOM::ReadAddressValue(unsigned char station, unsigned short reg) {
    switch (Begin(true, 500)) {
    case Prologue::Offline:
        return 0;
    case Prologue::NotConnected:
    case Prologue::Busy:
        return -1;
    case Prologue::Go:
        break;
    }
    // Stray bytes before the answer are skipped, as the other members do.
    CByteArray answer;
    bool ok = Transact(qvcom::BuildReadRequest(station, reg, 1),
                       {qvcom::RegisterReadAnswer(station, false), 3, kRetryPauseMs, true}, answer);
    End();
    return ok ? static_cast<short>(qvcom::GetBE16(&answer[3])) : -1;
}

short CQVCOM::FindDrive(unsigned char station, unsigned short reg) {
    switch (Begin(true, 500)) {
    case Prologue::Offline:
        return 0;
    case Prologue::NotConnected:
    case Prologue::Busy:
        return -1;
    case Prologue::Go:
        break;
    }
    CByteArray answer;
    bool ok = Transact(qvcom::BuildReadRequest(station, reg, 1),
                       {qvcom::RegisterReadAnswer(station, false), 1, kRetryPauseMs, true}, answer);
    End();
    return ok ? static_cast<short>(qvcom::GetBE16(&answer[3])) : -1;
}

int CQVCOM::ReadAddressValue32Bit(unsigned char station, unsigned short reg) {
    switch (Begin(true, 500)) {
    case Prologue::Offline:
        return 0;
    case Prologue::NotConnected:
    case Prologue::Busy:
        return -1;
    case Prologue::Go:
        break;
    }
    CByteArray answer;
    bool ok = Transact(qvcom::BuildReadRequest(station, reg, 1),
                       {qvcom::RegisterReadAnswer(station, true), 3, kRetryPauseMs, true}, answer);
    End();
    return ok ? static_cast<int>(qvcom::GetBE32(&answer[3])) : -1;
}

short CQVCOM::WriteAddressValue(unsigned char station, unsigned short reg, short value) {
    return WriteRegister(station, reg, value, 3);
}

short CQVCOM::WriteAddressValueOnce(unsigned char station, unsigned short reg, short value) {
    return WriteRegister(station, reg, value, 1);
}

short CQVCOM::WriteRegister(unsigned char station, unsigned short reg, short value, int attempts) {
    switch (Begin(true, 500)) {
    case Prologue::Offline:
        return 0;
    case Prologue::NotConnected:
    case Prologue::Busy:
        return -1;
    case Prologue::Go:
        break;
    }
    CByteArray answer;
    const CByteArray request = qvcom::BuildWriteRequest16(station, reg, static_cast<unsigned short>(value));
    bool ok = Transact(request, {qvcom::EchoAnswer(request, 4), attempts, kRetryPauseMs, true}, answer);
    End();
    return ok ? static_cast<short>(qvcom::GetBE16(&answer[4])) : -1;
}

int CQVCOM::WriteAddressValue32Bit(unsigned char station, unsigned short reg, int value) {
    switch (Begin(true, 500)) {
    case Prologue::Offline:
        return 0;
    case Prologue::NotConnected:
    case Prologue::Busy:
        return -1;
    case Prologue::Go:
        break;
    }
    CByteArray answer;
    const CByteArray request = qvcom::BuildWriteRequest32(station, reg, static_cast<std::uint32_t>(value));
    bool ok = Transact(request, {qvcom::EchoAnswer(request, 6), 3, kRetryPauseMs, true}, answer);
    End();
    return ok ? static_cast<int>(qvcom::GetBE32(&answer[4])) : -1;
}

CByteVariant CQVCOM::ReadBigData(unsigned char station, unsigned short reg, unsigned short count) {
    switch (Begin(true, 1000)) {
    case Prologue::Offline: {
        CByteArray dummy(2 * std::size_t{count} + 5);
        for (std::size_t i = 0; i < dummy.size(); ++i)
            dummy[i] = static_cast<unsigned char>(i);
        return ByteArraryToVariant(dummy);
    }
    case Prologue::NotConnected:
    case Prologue::Busy:
        return CByteVariant();
    case Prologue::Go:
        break;
    }
    // The whole frame is the result, of any length the count asks for, also past the 125 registers
    // of a standard block: the station, the function, the length and the CRC are checked, not the
    // byte count, which holds only 2n modulo 256.
    CByteArray answer;
    const Exchange how{qvcom::BlockReadAnswer(station, count, false), 3, 0, false};
    bool ok = Transact(qvcom::BuildReadRequest(station, reg, count), how, answer);
    End();
    return ok ? ByteArraryToVariant(answer) : CByteVariant();
}

short CQVCOM::ReadBigData(unsigned char station, unsigned short reg, unsigned short count,
                          unsigned char* out) {
    if (!out || count == 0 || 2 * std::size_t{count} + 5 > kReceiveBufferSize)
        return -1;
    switch (Begin(true, 500)) {
    case Prologue::Offline:
        return 0;
    case Prologue::NotConnected:
    case Prologue::Busy:
        return -1;
    case Prologue::Go:
        break;
    }
    const std::size_t dataBytes = 2 * std::size_t{count};
    CByteArray answer;
    const Exchange how{qvcom::BlockReadAnswer(station, count, true), 3, 0, true};
    bool ok = Transact(qvcom::BuildReadRequest(station, reg, count), how, answer);
    End();
    if (!ok)
        return -1;
    std::memcpy(out, &answer[3], dataBytes);
    return static_cast<short>(dataBytes);
}

short CQVCOM::WriteBigData(unsigned char station, unsigned short reg, unsigned short count,
                           const CByteVariant& bytes) {
    switch (Begin(true, 500)) {
    case Prologue::Offline:
        return 0;
    case Prologue::NotConnected:
    case Prologue::Busy:
        return -1;
    case Prologue::Go:
        break;
    }
    CByteArray answer;
    const CByteArray request =
        qvcom::BuildWriteBlockRequest(station, reg, count, bytes.GetData(), bytes.GetCount());
    bool ok = Transact(request, {qvcom::EchoAnswer(request, 4), 3, kRetryPauseMs, true}, answer);
    End();
    return ok ? static_cast<short>(qvcom::GetBE16(&answer[4])) : -1;
}

short CQVCOM::WriteBigData(unsigned char station, unsigned short reg, unsigned char* data,
                           unsigned short count) {
    if (!data && count > 0)
        return -1;
    switch (Begin(true, 500)) {
    case Prologue::Offline:
        return 0;
    case Prologue::NotConnected:
    case Prologue::Busy:
        return -1;
    case Prologue::Go:
        break;
    }
    CByteArray answer;
    const CByteArray request =
        qvcom::BuildWriteBlockRequest(station, reg, count, data, 2 * std::size_t{count});
    bool ok = Transact(request, {qvcom::EchoAnswer(request, 4), 3, kRetryPauseMs, true}, answer);
    End();
    return ok ? static_cast<short>(qvcom::GetBE16(&answer[4])) : -1;
}

short CQVCOM::WriteCmdBuffer(unsigned char station, unsigned short reg, unsigned char* data,
                             unsigned short count) {
    if (!data && count > 0)
        return -1;
    switch (Begin(false, 500)) {
    case Prologue::Offline:
        return 0;
    case Prologue::NotConnected:
    case Prologue::Busy:
        return -1;
    case Prologue::Go:
        break;
    }
    // The answer must begin with the first byte received.
    CByteArray answer;
    const CByteArray request = qvcom::BuildCmdBufferWrite(station, reg, count, data);
    Exchange how{qvcom::EchoAnswer(request, 4), 3, kRetryPauseMs, true};
    how.resync = false;
    bool ok = Transact(request, how, answer);
    End();
    return ok ? static_cast<short>(qvcom::GetBE16(&answer[4])) : -1;
}

short CQVCOM::RecvCmdBuffer(unsigned char station, unsigned short reg, unsigned short a, unsigned short b,
                            unsigned char* out) {
    if (!out)
        return 0;
    switch (Begin(true, 500)) {
    case Prologue::Offline:
    case Prologue::NotConnected:
    case Prologue::Busy:
        return 0;
    case Prologue::Go:
        break;
    }
    CByteArray answer;
    Exchange how{qvcom::CmdBufferReadAnswer(station), 3, 0, false};
    how.lengthTest = false; // a missing answer fails the CRC test
    bool ok = Transact(qvcom::BuildCmdBufferRead(station, reg, a, b), how, answer);
    End();
    if (!ok)
        return 0;
    std::size_t n = std::min<std::size_t>(answer.size(), 20);
    std::memcpy(out, answer.data(), n);
    return static_cast<short>(n);
}

// ---------------------------------------------------------------------------------------------
// Raw exchanges

void CQVCOM::CollectRaw(const CByteVariant& bytes, unsigned short pollMs, bool stopAtFirst,
                        CByteArray& answer) {
    qvcom::LinkShared& link = *m_shared;
    const std::size_t length = bytes.GetCount();
    const std::uint32_t interval = (pollMs == 0 || pollMs > 3000) ? 10 : pollMs;
    link.port.PurgeInput();
    WriteComm(&link.port, const_cast<unsigned char*>(bytes.GetData()), static_cast<unsigned long>(length));
    std::uint32_t start = GetTickCount();
    unsigned char chunk[512];
    while (GetTickCount() - start <= 20000) {
        Sleep(interval);
        unsigned long n = ReadComm(&link.port, chunk, sizeof chunk);
        answer.insert(answer.end(), chunk, chunk + n);
        if (stopAtFirst ? n > 0 : answer.size() >= length + 1)
            break;
        if (!link.port.IsOpen() || !link.connected)
            break; // the port is gone or being closed
    }
}

CByteVariant CQVCOM::BatchWriteData(const CByteVariant& bytes, unsigned short pollMs) {
    switch (Begin(true, 500)) {
    case Prologue::Offline:
    case Prologue::NotConnected:
    case Prologue::Busy:
        return CByteVariant();
    case Prologue::Go:
        break;
    }
    CByteArray answer;
    CollectRaw(bytes, pollMs, false, answer);
    End();
    while (!answer.empty() && answer.back() != '?')
        answer.pop_back();
    return ByteArraryToVariant(answer);
}

CByteVariant CQVCOM::BatchWriteDataForFreescale(const CByteVariant& bytes, unsigned short pollMs) {
    switch (Begin(true, 500)) {
    case Prologue::Offline:
    case Prologue::NotConnected:
    case Prologue::Busy:
        return CByteVariant();
    case Prologue::Go:
        break;
    }
    CByteArray answer;
    CollectRaw(bytes, pollMs, true, answer);
    End();
    return ByteArraryToVariant(answer);
}

unsigned long CQVCOM::SendToRoboticArm(unsigned char id, unsigned short reg, unsigned short value) {
    Bytes frame = qvcom::BuildArmFrame(id, reg, value);
    return WriteComm(&m_shared->port, frame.data(), static_cast<unsigned long>(frame.size()));
}

unsigned long CQVCOM::RecvFromRoboticArm(unsigned char* out) {
    qvcom::LinkShared& link = *m_shared;
    unsigned char buffer[kReceiveBufferSize];
    std::size_t received = 0;
    std::uint32_t start = GetTickCount();
    std::uint32_t window = 20;
    do {
        Sleep(5);
        unsigned long n =
            ReadComm(&link.port, buffer + received, static_cast<unsigned long>(sizeof buffer - received));
        received += n;
        if (n > 0)
            window += 10;
    } while (GetTickCount() - start < window && received < sizeof buffer);

    unsigned long result = 0;
    switch (qvcom::CheckArmFrame(buffer, received)) {
    case qvcom::ArmCheck::Valid:
        if (out)
            std::memcpy(out, buffer, received);
        result = static_cast<unsigned long>(received);
        break;
    case qvcom::ArmCheck::BadCrc:
        Report(COM_ERR_CRC, false);
        break;
    case qvcom::ArmCheck::NoPreamble:
        break;
    }
    link.receiveDone.Set();
    return result;
}

// ---------------------------------------------------------------------------------------------
// Text helpers

char CQVCOM::ConvertHexChar(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<char>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<char>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<char>(c - 'a' + 10);
    return static_cast<char>(0xFF);
}

std::string CQVCOM::HexToDec(std::string text) {
    std::uint32_t value = 0; // 32 bits, as the long of the formatting
    for (char c : text) {
        char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F'))
            value = value * 16 + static_cast<std::uint32_t>(ConvertHexChar(u));
    }
    char out[16];
    std::snprintf(out, sizeof out, "%ld", static_cast<long>(static_cast<std::int32_t>(value)));
    return out;
}

int CQVCOM::StringToHex(std::string text, CByteArray& out) {
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        char high = text[i];
        if (high == ' ') {
            ++i;
            continue;
        }
        ++i;
        if (i >= text.size())
            break; // a lone last digit is dropped
        char low = text[i++];
        char h = ConvertHexChar(high), l = ConvertHexChar(low);
        if (h == static_cast<char>(0xFF) || l == static_cast<char>(0xFF)) {
            MessageBoxExW(nullptr, "输入字符超出16进制范围，无法按16进制正常发送", "", MB_ICONERROR, 0);
            out.clear();
            return -1;
        }
        out.push_back(static_cast<unsigned char>(h * 16 + l));
    }
    qvcom::AppendCrc(out);
    m_pHexBuffer = out.data();
    return static_cast<int>(out.size());
}
