#include "sim/ZelDrive.h"

namespace sim {

ZelDrive::ZelDrive(DriveSim& sim, const ZelIdentity& identity) : m_sim(sim), m_regs(sim.Registers()) {
    SetIdentity(identity);
    m_sim.SetHooks(this);
}

ZelDrive::~ZelDrive() {
    m_sim.SetHooks(nullptr);
}

void ZelDrive::SetIdentity(const ZelIdentity& identity) {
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

void ZelDrive::FailRegister(std::uint16_t reg, Access access, Refusal how) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_failed[reg] = {access, how};
}

void ZelDrive::MendRegister(std::uint16_t reg) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_failed.erase(reg);
}

void ZelDrive::MendAllRegisters() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_failed.clear();
}

int ZelDrive::RefusedRequests() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_refused;
}

RegisterHooks::Refusal ZelDrive::Refuses(std::uint16_t reg, std::size_t count, bool write) {
    std::lock_guard<std::mutex> lock(m_lock);
    const int wanted = static_cast<int>(write ? Access::Write : Access::Read);
    for (auto it = m_failed.lower_bound(reg); it != m_failed.end() && it->first < reg + count; ++it)
        if (static_cast<int>(it->second.access) & wanted) {
            ++m_refused;
            return it->second.how;
        }
    return Refusal::None;
}

} // namespace sim
