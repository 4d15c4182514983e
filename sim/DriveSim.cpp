#include "sim/DriveSim.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace sim {

using Clock = std::chrono::steady_clock;

namespace {
// Bytes of a started request that stop coming are dropped after this silence.
constexpr int kSilenceMs = 20;

// The answer as a well-formed frame `change` bytes longer or shorter: data cut or padded, the
// byte count of a register read and the CRC made to fit. At least station and function remain.
void Resize(Bytes& answer, int change) {
    answer.resize(answer.size() - 2); // the CRC
    if (change < 0)
        answer.resize(answer.size() -
                      std::min<std::size_t>(answer.size() - 2, static_cast<std::size_t>(-change)));
    else
        answer.insert(answer.end(), static_cast<std::size_t>(change), 0x5A);
    if (answer[1] == qvcom::FC_READ_REGISTERS && answer.size() >= 3)
        answer[2] = static_cast<std::uint8_t>(answer.size() - 3);
    qvcom::AppendCrc(answer);
}
} // namespace

DriveSim::DriveSim(LineFormat format, std::uint8_t station) : m_format(format), m_slave(m_regs, station) {}

DriveSim::~DriveSim() {
    Stop();
}

bool DriveSim::Start() {
    Stop();
    m_stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_stopFd < 0 || !m_pty.Open()) {
        Stop();
        return false;
    }
    m_master = m_pty.Master();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_path = m_pty.Path();
        if (!m_stablePath.empty()) {
            unlink(m_stablePath.c_str());
            if (symlink(m_path.c_str(), m_stablePath.c_str()) != 0) {
                m_path.clear();
                m_pty.Close();
                return false;
            }
        }
    }
    m_thread = std::thread(&DriveSim::Serve, this);
    // A drive is a device of its own: its answers keep their time whatever else the computer is
    // busy with. Where the system grants it, the serving thread runs at a real-time priority (it
    // sleeps between requests and bytes); elsewhere it keeps the ordinary one.
    sched_param realTime{};
    realTime.sched_priority = 1;
    pthread_setschedparam(m_thread.native_handle(), SCHED_FIFO, &realTime);
    return true;
}

void DriveSim::SetStablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_stablePath = path;
}

void DriveSim::Stop() {
    if (m_thread.joinable()) {
        std::uint64_t one = 1;
        (void)!write(m_stopFd, &one, sizeof one);
        m_thread.join();
    }
    {
        // The stable path goes first, so that nobody opens a terminal number that is reused.
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_stablePath.empty() && !m_path.empty())
            unlink(m_stablePath.c_str());
        m_path.clear();
    }
    m_pty.Close();
    m_master = -1;
    if (m_stopFd >= 0)
        close(m_stopFd);
    m_stopFd = -1;
}

std::string DriveSim::PortPath() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_stablePath.empty() ? m_path : m_stablePath;
}

void DriveSim::InjectFault(Fault fault, int times, int param, int every) {
    std::lock_guard<std::mutex> lock(m_lock);
    every = std::max(every, 1);
    for (int i = 0; i < times; ++i)
        m_faults.push_back({fault, param, 0, i % every == 0});
}

void DriveSim::InjectStrayFrame(int stray, int change, int times) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (int i = 0; i < times; ++i)
        m_faults.push_back({Fault::StrayFrame, change, std::max(stray, 0)});
}

void DriveSim::ClearFaults() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_faults.clear();
}

Bytes DriveSim::LastRequest() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lastRequest;
}

bool DriveSim::TakeFault(PendingFault& out) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_faults.empty())
        return false;
    out = m_faults.front();
    m_faults.pop_front();
    return true;
}

void DriveSim::Serve() {
    Bytes pending;
    Clock::time_point firstByte{};
    for (;;) {
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        int rc = poll(fds, 2, pending.empty() ? -1 : kSilenceMs);
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc < 0 || fds[1].revents)
            return;
        if (rc == 0) {
            pending.clear(); // a fragment that never became a request
            continue;
        }
        std::uint8_t buf[1024];
        ssize_t n = read(m_master, buf, sizeof buf);
        if (n <= 0) {
            // No program has the terminal open (it holds no data then): wait a little.
            usleep(1000);
            continue;
        }
        if (pending.empty())
            firstByte = Clock::now();
        pending.insert(pending.end(), buf, buf + n);

        while (!pending.empty()) {
            long len = ModbusSlave::FrameLength(pending.data(), pending.size());
            if (len == 0)
                break;
            if (len < 0) {
                pending.erase(pending.begin());
                continue;
            }
            Bytes request(pending.begin(), pending.begin() + len);
            pending.erase(pending.begin(), pending.begin() + len);
            Handle(request, firstByte);
            firstByte = Clock::now();
        }
    }
}

void DriveSim::Handle(const Bytes& request, Clock::time_point firstByte) {
    auto answer = m_slave.Answer(request);
    if (!answer)
        return; // another station's request
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_lastRequest = request;
    }
    ++m_requests;
    m_bytes += request.size();
    // The observers set at the time of each call, called (as copies, so that one may replace
    // itself) under m_observerCall.
    const auto exchangeObserver = [this](const Bytes& request, const Bytes& answer) {
        std::lock_guard<std::recursive_mutex> call(m_observerCall);
        if (const auto observer = m_exchangeObserver)
            observer(request, answer);
    };
    {
        std::lock_guard<std::recursive_mutex> call(m_observerCall);
        if (const auto observer = m_observer)
            observer(request);
    }
    if (answer->empty()) {
        // Taken, and its answer lost on the way back.
        exchangeObserver(request, {});
        return;
    }

    // The answer starts when the request has fully arrived on the wire.
    const bool paced = m_pacing;
    const auto charTime = m_format.CharTime();
    Clock::time_point startAt = Clock::now();
    if (paced)
        startAt =
            std::max(startAt, firstByte + charTime * static_cast<long>(request.size())) + m_turnaround.load();

    std::size_t sameTimeTail = 0;
    PendingFault f;
    if (TakeFault(f) && f.spoils) {
        switch (f.fault) {
        case Fault::NoAnswer:
            exchangeObserver(request, {});
            return;
        case Fault::BadCrc:
            answer->back() ^= 0x5A;
            break;
        case Fault::StrayByte:
            answer->insert(answer->begin(), static_cast<std::uint8_t>(f.param < 0 ? 0 : f.param));
            break;
        case Fault::PacedTail:
            answer->insert(answer->end(), static_cast<std::size_t>(f.param < 0 ? 2 : f.param), 0xA5);
            break;
        case Fault::StrayFrame:
            Resize(*answer, f.param);
            answer->insert(answer->begin(), static_cast<std::size_t>(f.stray), 0xFF);
            break;
        case Fault::ExtraBytes:
        case Fault::ZeroTail:
            sameTimeTail = static_cast<std::size_t>(f.param < 0 ? 2 : f.param);
            answer->insert(answer->end(), sameTimeTail, f.fault == Fault::ZeroTail ? 0x00 : 0xA5);
            break;
        case Fault::SlowAnswer:
            startAt += std::chrono::milliseconds(f.param < 0 ? 200 : f.param);
            break;
        case Fault::ShortAnswer: {
            std::size_t cut =
                std::min<std::size_t>(answer->size(), static_cast<std::size_t>(f.param < 0 ? 1 : f.param));
            answer->resize(answer->size() - cut);
            break;
        }
        }
    }
    exchangeObserver(request, *answer);
    Send(*answer, sameTimeTail, startAt);
}

// Writes the answer byte by byte as each one's wire time passes; the last `sameTimeTail` bytes go
// out together with the byte before them. Unpaced, the whole answer goes out at `startAt`.
void DriveSim::Send(const Bytes& answer, std::size_t sameTimeTail, Clock::time_point startAt) {
    const bool paced = m_pacing;
    const auto charTime = m_format.CharTime();
    const std::size_t timed = answer.size() - std::min(sameTimeTail, answer.size());
    auto dueOf = [&](std::size_t i) {
        if (!paced)
            return startAt;
        std::size_t slot = std::min(i, timed ? timed - 1 : 0);
        return startAt + charTime * static_cast<long>(slot + 1);
    };
    std::size_t sent = 0;
    while (sent < answer.size()) {
        std::this_thread::sleep_until(dueOf(sent));
        auto now = Clock::now();
        std::size_t upTo = sent + 1;
        while (upTo < answer.size() && dueOf(upTo) <= now)
            ++upTo;
        ssize_t n = write(m_master, answer.data() + sent, upTo - sent);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                usleep(200);
                continue;
            }
            return;
        }
        sent += static_cast<std::size_t>(n);
        m_bytes += static_cast<std::uint64_t>(n);
    }
}

void DriveSim::SetRequestObserver(std::function<void(const Bytes&)> observer) {
    std::lock_guard<std::recursive_mutex> call(m_observerCall);
    m_observer = std::move(observer);
}

void DriveSim::SetExchangeObserver(std::function<void(const Bytes&, const Bytes&)> observer) {
    std::lock_guard<std::recursive_mutex> call(m_observerCall);
    m_exchangeObserver = std::move(observer);
}

} // namespace sim
