/*
 * Keeps the PR registers as 16-bit words, one array per plane, and joins them in pairs into signed
 * 32-bit values. Single words go through Word and SetWord, which turn a register into an array
 * index after the area check, so the pair and block methods need no check of their own. Loading a
 * plane leaves the limit flags alone: SetHasLimits has to be called for a block before
 * BeyondLimits can answer true for it.
 */
#include "pr/PrParameter.h"

#include "core/ParameterTable.h"

#include <algorithm>

int CPrParameter::Init() {
    return PR_AREA_REGISTERS;
}

void CPrParameter::Clear() {
    for (Plane& plane : m_planes)
        plane.fill(0);
    m_hasLimits.fill(false);
}

bool CPrParameter::HasLimits(int block) const {
    // The range test comes before the cast because a negative block would turn into a huge index.
    return block >= 0 && block < PR_BLOCKS && m_hasLimits[static_cast<std::size_t>(block)];
}

void CPrParameter::SetHasLimits(int block, bool has) {
    if (block >= 0 && block < PR_BLOCKS)
        m_hasLimits[static_cast<std::size_t>(block)] = has;
}

bool CPrParameter::HasLimits() const {
    return std::all_of(m_hasLimits.begin(), m_hasLimits.end(), [](bool has) { return has; });
}

bool CPrParameter::BeyondLimits(unsigned reg, int value) const {
    if (!InArea(reg) || !HasLimits(PrBlockOf(reg)))
        return false;
    // Both bounds count as allowed: with limits 0 and 100 the value 100 passes and 101 is beyond.
    return value < GetMin32(reg | 1u) || value > GetMax32(reg | 1u);
}

std::uint16_t CPrParameter::Word(PrPlane plane, unsigned reg) const {
    return InArea(reg) ? m_planes[plane][reg - REG_PR_AREA] : 0;
}

bool CPrParameter::SetWord(PrPlane plane, unsigned reg, std::uint16_t word) {
    if (!InArea(reg))
        return false;
    m_planes[plane][reg - REG_PR_AREA] = word;
    return true;
}

int CPrParameter::Pair32(PrPlane plane, unsigned reg) const {
    // Clearing bit 0 gives the even register, which holds the high half: 0xA005 leads to 0xA004
    // and 0xA005, and the words 0xFFFF and 0xFFFE there make 0xFFFFFFFE, which is -2.
    const unsigned high = reg & ~1u;
    const std::uint32_t v = (std::uint32_t{Word(plane, high)} << 16) | Word(plane, high + 1);
    return static_cast<int>(v);
}

void CPrParameter::Set32(unsigned reg, int value) {
    const unsigned high = reg & ~1u;
    const auto v = static_cast<std::uint32_t>(value);
    SetWord(PR_PLANE_VALUE, high, static_cast<std::uint16_t>(v >> 16));
    SetWord(PR_PLANE_VALUE, high + 1, static_cast<std::uint16_t>(v & 0xFFFF));
}

bool CPrParameter::IsVisible(unsigned reg) const {
    return (Word(PR_PLANE_ATTRIBUTE, reg | 1u) & PARA_ATTR_VISIBLE) != 0;
}

bool CPrParameter::IsHex(unsigned reg) const {
    return (Word(PR_PLANE_ATTRIBUTE, reg | 1u) & PARA_ATTR_HEX) != 0;
}

int CPrParameter::GetBlock(unsigned char* buffer, unsigned first, int count) const {
    for (int i = 0; i < count; ++i) {
        const std::uint16_t w = Value(first + static_cast<unsigned>(i));
        buffer[2 * i] = static_cast<unsigned char>(w >> 8);
        buffer[2 * i + 1] = static_cast<unsigned char>(w & 0xFF);
    }
    return count;
}

void CPrParameter::LoadBlock(PrPlane plane, const unsigned char* buffer, unsigned first, int count) {
    for (int i = 0; i < count; ++i)
        SetWord(plane, first + static_cast<unsigned>(i),
                static_cast<std::uint16_t>((buffer[2 * i] << 8) | buffer[2 * i + 1]));
}
