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

} // namespace

// What one kind of transaction expects of its answer.
struct CQVCOM::Exchange {
    std::size_t expected; // bytes to wait for
    int resyncFunction;   // function code to resynchronise on, or -1 for none
    bool resyncKeepsAll;  // keep every byte from the frame start on (else `expected`)
    int attempts;
    int pauseMs;               // after each failed attempt
    bool reportShort;          // report a short answer as COM_ERR_NO_ANSWER
    bool lengthTest = true;    // a short answer fails at once (else it goes on to the CRC test)
    bool exactFrame = false;   // the answer must be exactly `expected` long, with this station and
                               // the resync function code
    bool byteCountTest = true; // with exactFrame: and a byte count of expected - 5 (modulo 256)
};

CQVCOM::CQVCOM()
    : m_shared(std::make_shared<qvcom::LinkShared>()), m_strPortName("COM1"), m_nBaudIndex(kNoBaudIndex),
      m_nDataBits(0), m_nParity(0), m_nStopBits(0), m_nFlowControl(0), m_nUseMode(USE_MODE_ONLINE),
      m_nReceiveTimeOut(50), m_hReportWnd(nullptr), m_nLastError(0) {
    if (!m_shared->port.CanSignal())
        m_nLastError = COM_ERR_NO_EVENT;
}

CQVCOM::CQVCOM(const CQVCOM& other)
    : m_shared(other.m_shared), m_pHexBuffer(other.m_pHexBuffer), m_strPortName(other.m_strPortName),
      m_nBaudIndex(other.m_nBaudIndex), m_nDataBits(other.m_nDataBits), m_nParity(other.m_nParity),
      m_nStopBits(other.m_nStopBits), m_nFlowControl(other.m_nFlowControl),
      m_nUseMode(other.m_nUseMode.load()), m_nReceiveTimeOut(other.m_nReceiveTimeOut.load()),
      m_hReportWnd(other.m_hReportWnd.load()), m_nLastError(other.m_nLastError.load()) {}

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
    return m_nLastError;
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
// It does not wait for the line to fall quiet after the answer: bytes that still follow it stay on
// the line and are cleared before the next request goes out (ClearLine).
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
        m_nLastError = code;
    if (HWND wnd = m_hReportWnd.load())
        PostMessage(wnd, WM_COM_REPORT, 0, code);
}

CQVCOM::Prologue CQVCOM::Begin(bool recordNotOpen, int mutexWaitMs) {
    m_nLastError = 0;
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

// Clears what an earlier exchange left on the line before a request goes out: the rest of an
// answer that came too late, bytes that kept coming after a frame. When nothing is queued and no
// answer is owed the request goes out at once. Otherwise more may still be coming, so the queued
// bytes are dropped and the request waits until the line has been quiet (QuietMs), dropping
// whatever still arrives, for at most one receive window: bytes still coming are not read as the
// start of the answer.
// An answer owed by the last exchange (a request that had none in its window) would come whole
// after the next request went out and pass every check of that request's answer, with the value of
// another register: so, until one receive window after that exchange ended (and after the window
// of its last request, whose answer is owed when a retry took an earlier attempt's), the first
// wait is for that answer, and the line must then stay quiet for half a window (the retries'
// answers may follow it). A request that goes out later finds such an answer already queued.
// Bytes that begin only after the request went out otherwise cannot be told apart by their timing;
// they fail the answer's length or CRC check, and the next attempt clears them.
void CQVCOM::ClearLine() {
    qvcom::LinkShared& link = *m_shared;
    qvcom::SerialPort& port = link.port;
    const auto now = std::chrono::steady_clock::now();
    const auto owedUntil = std::exchange(link.answerOwedUntil, {});
    const bool owed = owedUntil > now;
    const bool pending = port.QueuedInput() > 0;
    port.PurgeInput();
    if (!pending && !owed)
        return;
    const int window = m_nReceiveTimeOut.load();
    const auto end =
        owed ? owedUntil + std::chrono::milliseconds(window) : now + std::chrono::milliseconds(window);
    if (owed) {
        link.owedWaitFrom = now.time_since_epoch().count();
        link.owedWaitTo = end.time_since_epoch().count();
    }
    auto quietUntil = owed ? owedUntil : now + std::chrono::milliseconds(link.quietMs.load());
    for (;;) {
        const auto until = std::min(quietUntil, end);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0 ||
            port.WaitForInput(static_cast<int>(left.count())) != qvcom::SerialPort::Wait::Input)
            break;
        port.PurgeInput();
        // The answers of the retries may follow the late one, each after the drive's turnaround.
        quietUntil =
            std::chrono::steady_clock::now() +
            std::chrono::milliseconds(owed ? std::max(link.quietMs.load(), window / 2) : link.quietMs.load());
    }
    if (owed)
        link.owedWaitTo = std::chrono::steady_clock::now().time_since_epoch().count();
}

// A block answer whose CRC is right can still be of another size (zero bytes after a frame keep
// its CRC valid), come from another station or be an exception answer: a block read takes only a
// frame of exactly the size it asked for, from the station asked, with the function asked.
bool CQVCOM::IsExactFrame(const CByteArray& answer, unsigned char station, const Exchange& how) {
    return answer.size() == how.expected && answer[0] == station &&
           answer[1] == static_cast<unsigned char>(how.resyncFunction) &&
           (!how.byteCountTest || answer[2] == static_cast<unsigned char>(how.expected - 5));
}

// Attempts the exchange: request out, answer in, resynchronisation and CRC as `how` says. On
// success `answer` holds the checked answer.
bool CQVCOM::Transact(const CByteArray& request, const Exchange& how, CByteArray& answer) {
    qvcom::LinkShared& link = *m_shared;
    const unsigned char station = request[0];
    // Whether an attempt of this exchange had no answer at all in its window: its answer may come
    // later, after the next request (see ClearLine). A retry's late answer answers the same request.
    bool owed = false;
    // When the last request went out: its own answer is the one still owed when a retry took the
    // late answer of an earlier attempt, and it is not due before that request's window is over.
    std::chrono::steady_clock::time_point sent{};
    auto done = [&](bool ok) {
        const auto window = std::chrono::milliseconds(m_nReceiveTimeOut.load());
        link.answerOwedUntil = owed ? std::max(std::chrono::steady_clock::now(), sent + window) + window
                                    : std::chrono::steady_clock::time_point{};
        if (!ok)
            answer.clear();
        return ok;
    };
    for (int attempt = 0; attempt < how.attempts; ++attempt) {
        // Once the port is being closed, no further attempt starts (CloseCom waits for this one).
        if (attempt > 0 && !link.connected)
            break;
        // Each attempt starts afresh: bytes left over from an earlier answer are dropped.
        ClearLine();
        WriteComm(&link.port, const_cast<unsigned char*>(request.data()),
                  static_cast<unsigned long>(request.size()));
        auto start = std::chrono::steady_clock::now();
        sent = start;
        answer.clear();
        Receive(answer, how.expected, start);
        owed = owed || answer.empty();
        if (how.resyncFunction >= 0) {
            // An answer that begins after stray bytes gets the rest of the window to arrive whole.
            std::size_t p =
                qvcom::FindFrameStart(answer, station, static_cast<unsigned char>(how.resyncFunction));
            if (p > 0 && p < answer.size() && answer.size() - p < how.expected)
                Receive(answer, p + how.expected, start);
        }

        if (how.lengthTest && answer.size() < how.expected) {
            if (how.reportShort)
                Report(COM_ERR_NO_ANSWER, true);
        } else {
            if (how.resyncFunction >= 0)
                CutOutValidData(
                    answer, station, static_cast<unsigned char>(how.resyncFunction),
                    static_cast<unsigned short>(how.resyncKeepsAll ? answer.size() : how.expected));
            // A fixed-size answer is exactly as long as expected: a shorter or longer frame with
            // a right CRC (after stray bytes, or zero bytes behind it) answers something else.
            const bool sized = how.resyncKeepsAll || answer.size() == how.expected;
            if (sized && CByteArrary_CRC_CHECK(answer) &&
                (!how.exactFrame || IsExactFrame(answer, station, how)))
                return done(true);
            Report(COM_ERR_CRC, true);
        }
        if (how.pauseMs > 0)
            Sleep(static_cast<std::uint32_t>(how.pauseMs));
    }
    return done(false);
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
    CByteArray answer;
    bool ok =
        Transact(qvcom::BuildReadRequest(station, reg, 1), {7, -1, false, 3, kRetryPauseMs, true}, answer);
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
                       {7, qvcom::FC_READ_REGISTERS, false, 1, kRetryPauseMs, true}, answer);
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
                       {9, qvcom::FC_READ_REGISTERS, false, 3, kRetryPauseMs, true}, answer);
    End();
    return ok ? static_cast<int>(qvcom::GetBE32(&answer[3])) : -1;
}

short CQVCOM::WriteAddressValue(unsigned char station, unsigned short reg, short value) {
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
    bool ok = Transact(qvcom::BuildWriteRequest16(station, reg, static_cast<unsigned short>(value)),
                       {8, qvcom::FC_WRITE_REGISTER, false, 3, kRetryPauseMs, true}, answer);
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
    bool ok = Transact(qvcom::BuildWriteRequest32(station, reg, static_cast<std::uint32_t>(value)),
                       {10, qvcom::FC_WRITE_REGISTER, false, 3, kRetryPauseMs, true}, answer);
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
    Exchange how{2 * std::size_t{count} + 5, qvcom::FC_READ_REGISTERS, true, 3, 0, false};
    how.exactFrame = true;
    how.byteCountTest = false;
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
    Exchange how{dataBytes + 5, qvcom::FC_READ_REGISTERS, true, 3, 0, true};
    how.exactFrame = true;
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
    bool ok = Transact(qvcom::BuildWriteBlockRequest(station, reg, count, bytes.GetData(), bytes.GetCount()),
                       {8, qvcom::FC_WRITE_REGISTERS, false, 3, kRetryPauseMs, true}, answer);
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
    bool ok = Transact(qvcom::BuildWriteBlockRequest(station, reg, count, data, 2 * std::size_t{count}),
                       {8, qvcom::FC_WRITE_REGISTERS, false, 3, kRetryPauseMs, true}, answer);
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
    CByteArray answer;
    bool ok = Transact(qvcom::BuildCmdBufferWrite(station, reg, count, data),
                       {8, -1, false, 3, kRetryPauseMs, true}, answer);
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
    Exchange how{20, qvcom::FC_CMD_BUFFER, true, 3, 0, false};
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
