#pragma once
// QVCOM: the drive link. One CQVCOM object owns one serial port and performs one Modbus RTU
// request / answer exchange (a transaction) at a time with the drive whose station number the
// caller passes. Failures are results (-1, 0, an empty array) plus an error code that is kept
// (GetLastErrors) and posted as WM_COM_REPORT to the report window.
#include "platform/Types.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Error codes: the value of GetLastErrors and the LPARAM of WM_COM_REPORT.
constexpr unsigned short COM_ERR_NOT_OPEN = 60000;    // transaction on a closed port
constexpr unsigned short COM_ERR_OPEN_FAILED = 60001; // OpenCom could not open the port
constexpr unsigned short COM_ERR_CRC = 60002;         // answer of the expected length with a wrong CRC
constexpr unsigned short COM_ERR_NO_ANSWER = 60003;   // no answer, or too few bytes, within the window
constexpr unsigned short COM_ERR_NO_EVENT = 60004;    // the object could not create its signalling

// Posted (never sent) to the report window: WPARAM 0, LPARAM the error code.
constexpr UINT WM_COM_REPORT = WM_USER + 1000;

// Use modes: offline answers every transaction at once without traffic.
constexpr int USE_MODE_OFFLINE = 0;
constexpr int USE_MODE_ONLINE = 1;

using CByteArray = std::vector<unsigned char>;

// A byte array handed across the library boundary by the block members. It is either empty (no
// array at all: the failure result) or an array of bytes, possibly of zero length.
class CByteVariant {
public:
    CByteVariant() = default;
    explicit CByteVariant(CByteArray bytes) : m_bytes(std::move(bytes)), m_hasArray(true) {}
    CByteVariant(const unsigned char* data, std::size_t count)
        : m_bytes(data, data + count), m_hasArray(true) {}

    bool IsEmpty() const { return !m_hasArray; }
    std::size_t GetCount() const { return m_bytes.size(); }
    const unsigned char* GetData() const { return m_bytes.data(); }
    const CByteArray& Bytes() const { return m_bytes; }
    unsigned char operator[](std::size_t i) const { return m_bytes[i]; }
    void Clear() {
        m_bytes.clear();
        m_hasArray = false;
    }

private:
    CByteArray m_bytes;
    bool m_hasArray = false;
};

namespace qvcom {
struct LinkShared;
struct LineSettings;
} // namespace qvcom

class CQVCOM {
public:
    CQVCOM();
    // A copy shares the port, its lock and its signalling with the original; the port closes when
    // the last of them goes.
    CQVCOM(const CQVCOM& other);
    CQVCOM& operator=(const CQVCOM& other);
    ~CQVCOM();

    // Port settings; they take effect at the next OpenCom. Always 1.
    int ConfigCom(char* const port, char* const baud, char* const dataBits, char* const parity,
                  char* const stopBits);
    int ConfigCom(const char* port, const char* baud, const char* dataBits, const char* parity,
                  const char* stopBits);
    // COM port number and baud rate (38400 arrives as the 16-bit pattern 0x9600); 8 data bits, no
    // parity, one stop bit. Always 1.
    int ConfigCom(unsigned char port, short baud);

    int OpenCom();  // 1 opened; 0 already open or failed
    int CloseCom(); // 1 closed or already closed; 0 when closing failed
    int GetConnectStatus();
    // The port of the last ConfigCom, such as "COM3" ("COM1" before any).
    const std::string& GetPortName() const { return m_strPortName; }

    int SetReceiveTimeOut(unsigned short ms); // 5..3000 → 1; otherwise 50 ms and 0
    unsigned short GetReceiveTimeOut();
    void SetCurrentUseMode(int mode);
    int GetCurrentUseMode();
    void SetReportHWND(HWND wnd);
    // The error code of the calling thread's last transaction on this object (0: it succeeded).
    // Threads that share the object each read the outcome of their own last call, whatever other
    // threads did on it since; a thread that made no call on the object (or on more objects since
    // than it keeps, kOutcomesKept) reads that of the object's last call from any thread.
    unsigned short GetLastErrors();
    // The exception code (1..255) of the drive's refusal of the last transaction's request: the
    // drive answered with an exception instead of the answer (GetLastErrors then holds
    // COM_ERR_NO_ANSWER). 0 when the drive refused nothing: the transaction succeeded, the drive was
    // silent or its answer broken, or no transaction was made. Per thread, as GetLastErrors.
    unsigned char GetLastException();
    // The link objects whose last outcome a thread keeps for itself.
    static constexpr int kOutcomesKept = 4;

    short ReadAddressValue(unsigned char station, unsigned short reg);
    int ReadAddressValue32Bit(unsigned char station, unsigned short reg);
    short WriteAddressValue(unsigned char station, unsigned short reg, short value);
    // The same write with a single attempt (no retries): for a caller that must not wait out the
    // retries of a drive that does not answer.
    short WriteAddressValueOnce(unsigned char station, unsigned short reg, short value);
    int WriteAddressValue32Bit(unsigned char station, unsigned short reg, int value);
    CByteVariant ReadBigData(unsigned char station, unsigned short reg, unsigned short count);
    // Reads count registers into out (at least 2·count bytes) as big-endian words; 2·count on
    // success, 0 offline, -1 on failure.
    short ReadBigData(unsigned char station, unsigned short reg, unsigned short count, unsigned char* out);
    short WriteBigData(unsigned char station, unsigned short reg, unsigned short count,
                       const CByteVariant& bytes);
    // Writes count registers from data (2·count bytes, big-endian words); the echoed count, 0
    // offline, -1 on failure.
    short WriteBigData(unsigned char station, unsigned short reg, unsigned char* data, unsigned short count);
    short WriteCmdBuffer(unsigned char station, unsigned short reg, unsigned char* data,
                         unsigned short count);
    short RecvCmdBuffer(unsigned char station, unsigned short reg, unsigned short a, unsigned short b,
                        unsigned char* out);
    short FindDrive(unsigned char station, unsigned short reg);
    CByteVariant BatchWriteData(const CByteVariant& bytes, unsigned short pollMs);
    CByteVariant BatchWriteDataForFreescale(const CByteVariant& bytes, unsigned short pollMs);
    unsigned long SendToRoboticArm(unsigned char id, unsigned short reg, unsigned short value);
    unsigned long RecvFromRoboticArm(unsigned char* out);

private:
    friend struct CQVCOMTestAccess; // the tests reach the private text and frame helpers
    using Clock = std::chrono::steady_clock;
    struct Exchange;
    struct Attempt;
    enum class Prologue { Go, Offline, NotConnected, Busy };
    // What placing the bytes that came gave the exchange: nothing of its own yet, its answer, the
    // drive's refusal, or an answer not taken (more bytes came with it).
    enum class Got { Nothing, Answer, Refusal, Broken };

    int ConfigComDCB(void* port);
    qvcom::LineSettings StoredLineSettings() const;
    unsigned long WriteComm(void* port, unsigned char* const data, unsigned long length);
    unsigned long ReadComm(void* port, unsigned char* buffer, unsigned long max);
    unsigned short ReadComThread(CByteArray& out, unsigned short expected);
    std::size_t Receive(CByteArray& out, std::size_t expected, std::chrono::steady_clock::time_point start);
    unsigned short CRC_Check(unsigned char* data, unsigned short length);
    int CByteArrary_CRC_CHECK(CByteArray& frame);
    void CutOutValidData(CByteArray& frame, unsigned char station, unsigned char function,
                         unsigned short length);
    CByteVariant ByteArraryToVariant(CByteArray& bytes);
    char ConvertHexChar(char c);
    std::string HexToDec(std::string text);
    int StringToHex(std::string text, CByteArray& out);

    short WriteRegister(unsigned char station, unsigned short reg, short value, int attempts);
    void Report(unsigned short code, bool record);
    // Records the last error or exception for the object and for the calling thread.
    void SetLastError(unsigned short code);
    void SetLastException(unsigned char code);
    Prologue Begin(bool recordNotOpen, int mutexWaitMs);
    void End();
    bool TakeTurn(int waitMs);
    bool Transact(const CByteArray& request, const Exchange& how, CByteArray& answer);
    // The receive window of an attempt: the one set, widened while the drive answers late.
    Clock::duration AnswerWindow() const;
    // The port is held from `from` to `to` for answers owed to earlier exchanges (TakeTurn).
    void MarkHeld(Clock::time_point from, Clock::time_point to);
    // Reads what the port has queued into the ledger; the number of bytes.
    std::size_t TakeInput();
    Got PlaceInput(std::uint64_t exchange, const Exchange& how, Attempt& attempt, CByteArray& answer);
    // Before a request goes out: places what is on the line, and waits out stray bytes and answers
    // still coming until the line is quiet.
    Got Settle(std::uint64_t exchange, const Exchange& how, CByteArray& answer);
    // One attempt's receive, from `sent` for its window, longer while late answers keep coming.
    Got Listen(std::uint64_t exchange, const Exchange& how, Clock::time_point begun, Clock::time_point sent,
               Attempt& attempt, CByteArray& answer);
    // Listens until no answer is awaited any more (see Transact).
    Got Hold(std::uint64_t exchange, const Exchange& how, Clock::time_point begun, Attempt& attempt,
             CByteArray& answer);
    void CollectRaw(const CByteVariant& bytes, unsigned short pollMs, bool stopAtFirst, CByteArray& answer);
    static void WatchThread(qvcom::LinkShared* shared);

    std::shared_ptr<qvcom::LinkShared> m_shared; // port, lock, signalling, watch thread
    unsigned char* m_pHexBuffer = nullptr;
    std::string m_strPortName;
    int m_nBaudIndex;
    int m_nDataBits;
    int m_nParity;
    int m_nStopBits;
    int m_nFlowControl;
    std::atomic<int> m_nUseMode;
    std::atomic<unsigned short> m_nReceiveTimeOut;
    std::atomic<HWND> m_hReportWnd;
    std::atomic<unsigned short> m_nLastError;
    std::atomic<unsigned char> m_nLastException{0};
    // Names this object (never reused) for the outcomes the threads keep of their own calls.
    std::uint64_t m_nOutcomeKey;
};
