#pragma once
// A drive of the second program's series (ZEL) on a DriveSim: its own small register map. The
// identity registers answer what the drive is told to be; every other register is plain storage
// that holds what is written. One read may ask for up to ZelDrive::kMaxReadRegisters registers,
// more than a standard block holds: the answer's byte count is then 2n modulo 256.
#include "brellix/ZelRegisters.h"
#include "sim/DriveSim.h"
#include "sim/FailedRegisters.h"
#include "sim/ZelAlarms.h"
#include "sim/ZelLimits.h"
#include "sim/ZelObjects.h"
#include "sim/ZelParameters.h"
#include "sim/ZelSampling.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace sim {

struct ZelIdentity {
    std::int16_t driverCode = 0x101;    // ZEL_REG_DRIVER_CODE; above 0 for a present drive
    std::int16_t protocolVersion = 300; // ZEL_REG_PROTOCOL_VERSION
    std::uint16_t featureMask = ZEL_FEATURE_SAMPLING | ZEL_FEATURE_OBJECT_PAGE | ZEL_FEATURE_REGISTER_PAGE;
    std::int16_t firmwareVersion = 250; // ZEL_REG_FIRMWARE_VERSION, version x 100
};

class ZelDrive : public RegisterHooks {
public:
    // The most registers one read may ask for: the two-channel sample FIFO of 400 registers.
    static constexpr std::size_t kMaxReadRegisters = 400;

    // Fills the identity registers and takes over the drive's hooks. The drive may go on serving
    // after this object is gone: it gives the hooks back first, waiting for an answer in progress.
    ZelDrive(DriveSim& sim, const ZelIdentity& identity = {});
    ~ZelDrive() override;
    ZelDrive(const ZelDrive&) = delete;
    ZelDrive& operator=(const ZelDrive&) = delete;

    // May be called while the drive serves.
    void SetIdentity(const ZelIdentity& identity);
    ZelIdentity Identity() const;

    // Requests that touch register `reg` fail: reads, writes or both, unanswered or with an
    // exception answer (a failed write stores nothing), or carried out with their answers lost
    // (Refusal::AnswerLost: a write is stored). With `times` the register mends itself after that
    // many failed requests (the link's attempts at one call count one each).
    using Access = FailedRegisters::Access;
    void FailRegister(std::uint16_t reg, Access access = Access::Both, Refusal how = Refusal::NoAnswer,
                      int times = -1);
    void MendRegister(std::uint16_t reg);
    void MendAllRegisters();
    // Requests refused so far.
    int RefusedRequests() const;

    // This drive takes register `reg` only within `limit`, in place of the series' limits (a drive
    // whose firmware limits a parameter more tightly than the database lists it); none gives the
    // series' limits back. May be called while the drive serves.
    void SetRegisterLimit(std::uint16_t reg, std::optional<ZelLimit> limit);

    // The parameter registers with the save and factory-restore commands.
    ZelParameters& Parameters() { return m_params; }

    Refusal Refuses(std::uint16_t reg, std::size_t count, bool write) override;
    // A value beyond a parameter's, a test register's or an object's limits is refused (ZelLimits.h).
    bool AcceptsWrite(std::uint16_t reg, const std::vector<std::uint16_t>& words) override;
    // Each part of the drive sees every read and write.
    void AfterWrite(std::uint16_t reg, std::size_t count) override;
    void BeforeRead(std::uint16_t reg, std::size_t count) override;
    std::size_t MaxReadRegisters() override { return kMaxReadRegisters; }
    bool ReadBlock(std::uint16_t reg, std::size_t count, std::vector<std::uint16_t>& out) override;

    // The current alarm and the alarm history (see ZelAlarms.h).
    ZelAlarms& Alarms() { return m_alarms; }
    // The object dictionary behind the object window, and the register peek (see ZelObjects.h).
    ZelObjects& Objects() { return m_objects; }

    // Recordings and test runs of the test page.
    ZelSampling& Sampling() { return m_sampling; }

private:
    DriveSim& m_sim;
    RegisterSpace& m_regs;
    FailedRegisters m_failed;
    std::mutex m_limitsLock;
    std::map<std::uint16_t, ZelLimit> m_limits; // by register, in place of the series' limits
    ZelSampling m_sampling{m_regs};
    ZelParameters m_params{m_regs};
    ZelAlarms m_alarms;
    ZelObjects m_objects;
};

} // namespace sim
