#pragma once
// libmodbus as an independent slave for the link's tests: it shares no code with the link.
#include "sim/PseudoTerminal.h"

#include <modbus.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace testutil {

// libmodbus answering as station `station` on the master side of a pseudo-terminal of its own;
// the program opens Path(). The register mapping is shared with the serving thread, so the test
// reaches it only through Get and Set. It answers one request after another, and may be made to
// answer late.
class LibmodbusSlave {
public:
    static constexpr int kMappedRegisters = 1024;

    explicit LibmodbusSlave(unsigned char station) : m_station(station) {}
    ~LibmodbusSlave() { Stop(); }
    LibmodbusSlave(const LibmodbusSlave&) = delete;
    LibmodbusSlave& operator=(const LibmodbusSlave&) = delete;

    bool Start() {
        if (!m_pty.Open())
            return false;
        m_master = m_pty.Master();
        m_path = m_pty.Path();
        m_map = modbus_mapping_new(0, 0, kMappedRegisters, 0);
        if (!m_map || !NewContext())
            return false;
        m_thread = std::thread(&LibmodbusSlave::Serve, this);
        return true;
    }

    void Stop() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_ctx)
            modbus_free(m_ctx);
        if (m_map)
            modbus_mapping_free(m_map);
        m_pty.Close();
        m_ctx = nullptr;
        m_map = nullptr;
        m_master = -1;
    }

    const std::string& Path() const { return m_path; }

    // From now on the first of every `every` requests is answered `lateMs` after it arrived; the
    // requests that arrive meanwhile wait their turn. 0 ms: every answer at once.
    void SetLateAnswers(int lateMs, int every) {
        m_lateMs = lateMs;
        m_every = every < 1 ? 1 : every;
        m_since = 0;
    }
    // Requests of this station answered (or refused).
    std::size_t Requests() const { return m_requests; }

    std::uint16_t Get(int reg) {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_map->tab_registers[reg];
    }
    void Set(int reg, std::uint16_t value) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_map->tab_registers[reg] = value;
    }

private:
    bool NewContext() {
        if (m_ctx)
            modbus_free(m_ctx); // does not close the socket it was given
        m_ctx = modbus_new_rtu(m_path.c_str(), 38400, 'N', 8, 1);
        if (!m_ctx)
            return false;
        // libmodbus works on the terminal's master side directly instead of opening a device.
        if (modbus_set_socket(m_ctx, m_master) != 0 || modbus_set_slave(m_ctx, m_station) != 0)
            return false;
        // A short wait for requests lets the serving thread see the stop flag.
        return modbus_set_indication_timeout(m_ctx, 0, 20'000) == 0;
    }

    // Answers requests until stopped. After a request for another station (0 from
    // modbus_receive) libmodbus takes the next frame for that station's answer and drops it; no
    // other station answers on this line, so the slave starts afresh and sees the next request.
    void Serve() {
        std::uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
        while (!m_stop) {
            int length = modbus_receive(m_ctx, request);
            if (length > 0) {
                ++m_requests;
                if (m_lateMs > 0 && m_since++ % m_every == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(m_lateMs.load()));
                std::lock_guard<std::mutex> lock(m_lock);
                modbus_reply(m_ctx, request, length, m_map);
            } else if (length == 0 && !NewContext()) {
                return;
            }
        }
    }

    unsigned char m_station;
    sim::PseudoTerminal m_pty;
    int m_master = -1;
    std::string m_path;
    modbus_t* m_ctx = nullptr;
    modbus_mapping_t* m_map = nullptr;
    std::mutex m_lock;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_lateMs{0};
    std::atomic<int> m_every{1};
    std::atomic<int> m_since{0};
    std::atomic<std::size_t> m_requests{0};
    std::thread m_thread;
};

} // namespace testutil
