/*
 * Connects a DriveSim to the parts that make up this drive: failures, limits, parameters, alarms,
 * objects and sampling. The simulator calls the hooks, and each hook passes the request on to the
 * parts in a fixed order. The parts share the simulator's register space, where the identity is
 * stored too.
 */
#include "sim/ZelDrive.h"
#include "sim/ZelLimits.h"

namespace sim {

ZelDrive::ZelDrive(DriveSim& sim, const ZelIdentity& identity) : m_sim(sim), m_regs(sim.Registers()) {
    // The identity is in the registers before the hooks are set.
    SetIdentity(identity);
    m_sim.SetHooks(this);
}

ZelDrive::~ZelDrive() {
    m_sim.SetHooks(nullptr);
}

void ZelDrive::SetIdentity(const ZelIdentity& identity) {
    // Signed fields are stored as their 16-bit pattern; Identity casts them back, so negative
    // values survive.
    m_regs.Set(ZEL_REG_DRIVER_CODE, static_cast<std::uint16_t>(identity.driverCode));
    m_regs.Set(ZEL_REG_PROTOCOL_VERSION, static_cast<std::uint16_t>(identity.protocolVersion));
    m_regs.Set(ZEL_REG_FEATURE_MASK, identity.featureMask);
    m_regs.Set(ZEL_REG_FIRMWARE_VERSION, static_cast<std::uint16_t>(identity.firmwareVersion));
}

ZelIdentity ZelDrive::Identity() const {
    ZelIdentity id;
    id.driverCode = static_cast<std::int16_t>(m_regs.Get(ZEL_REG_DRIVER_CODE));
    id.protocolVersion = static_cast<std::int16_t>(m_regs.Get(ZEL_REG_PROTOCOL_VERSION));
    id.featureMask = m_regs.Get(ZEL_REG_FEATURE_MASK);
    id.firmwareVersion = static_cast<std::int16_t>(m_regs.Get(ZEL_REG_FIRMWARE_VERSION));
    return id;
}

void ZelDrive::FailRegister(std::uint16_t reg, Access access, Refusal how, int times) {
    m_failed.Fail(reg, access, how, times);
}

void ZelDrive::MendRegister(std::uint16_t reg) {
    m_failed.Mend(reg);
}

void ZelDrive::MendAllRegisters() {
    m_failed.MendAll();
}

int ZelDrive::RefusedRequests() const {
    // Counts what m_failed refused; refusals by m_params or AcceptsWrite are not included.
    return m_failed.Refused();
}

RegisterHooks::Refusal ZelDrive::Refuses(std::uint16_t reg, std::size_t count, bool write) {
    const Refusal refusal = m_failed.Refuses(reg, count, write);
    // A failure set by FailRegister comes first, and m_params is then not asked.
    return refusal != Refusal::None ? refusal : m_params.Refuses(reg, count, write);
}

void ZelDrive::SetRegisterLimit(std::uint16_t reg, std::optional<ZelLimit> limit) {
    std::lock_guard<std::mutex> lock(m_limitsLock);
    if (limit)
        m_limits[reg] = *limit;
    else
        m_limits.erase(reg);
}

bool ZelDrive::AcceptsWrite(std::uint16_t reg, const std::vector<std::uint16_t>& words) {
    {
        // Guards against SetRegisterLimit during a request, and is released before the objects are
        // asked.
        std::lock_guard<std::mutex> lock(m_limitsLock);
        for (std::size_t i = 0; i < words.size(); ++i) {
            const auto r = static_cast<std::uint16_t>(reg + i);
            const auto own = m_limits.find(r);
            // A register's own limit replaces the series' limit rather than adding to it, so it
            // may also be wider. One word out of range refuses the whole write.
            if (own != m_limits.end() ? !WithinLimit(own->second, words[i]) : !ZelTakesWord(r, words[i]))
                return false;
        }
    }
    return m_objects.AcceptsWrite(m_regs, reg, words);
}

// The alarm registers answer first: the history block at 0x10 covers the sampling FIFO's address.
bool ZelDrive::ReadBlock(std::uint16_t reg, std::size_t count, std::vector<std::uint16_t>& out) {
    return m_alarms.ReadBlock(reg, count, out) || m_sampling.ReadBlock(reg, count, out);
}

void ZelDrive::BeforeRead(std::uint16_t reg, std::size_t count) {
    m_params.BeforeRead(reg, count);
    m_sampling.BeforeRead(reg, count);
    // The objects get register values through this function, so the alarm register gives the
    // current alarm and not the word last written there.
    m_objects.BeforeRead(m_regs, reg, count, [this](std::uint16_t r) {
        std::vector<std::uint16_t> one;
        return m_alarms.ReadBlock(r, 1, one) ? one[0] : m_regs.Get(r);
    });
}

void ZelDrive::AfterWrite(std::uint16_t reg, std::size_t count) {
    // The hook gets no values, so the word is read back from the register space.
    if (Touches(reg, count, ZEL_REG_ALARM))
        m_alarms.Written(m_regs.Get(ZEL_REG_ALARM));
    m_objects.AfterWrite(m_regs, reg, count);
    m_params.AfterWrite(reg, count);
    m_sampling.AfterWrite(reg, count);
}

} // namespace sim
