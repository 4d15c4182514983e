#pragma once
// The PC's image of the drive's PR area: the value of every register 0xA000..0xA1FF and the
// four planes the drive offers beside it (maximum, minimum, default, attribute), each plane keyed
// by the value register. A register outside the area reads 0 and is not kept. The image has no
// lock: it belongs to the PR window and is used on the window's thread only.
#include "pr/PrRegisters.h"

#include <array>
#include <cstdint>

class CPrParameter {
public:
    CPrParameter() = default;
    virtual ~CPrParameter() = default;

    // Readies the area (every word not yet set reads 0; words already set keep their value);
    // the number of registers.
    int Init();
    // Sets every word of every plane to 0.
    void Clear();

    static bool InArea(unsigned reg) { return reg >= REG_PR_AREA && reg <= REG_PR_AREA_LAST; }

    // One word of a plane; 0 outside the area.
    std::uint16_t Word(PrPlane plane, unsigned reg) const;
    std::uint16_t Value(unsigned reg) const { return Word(PR_PLANE_VALUE, reg); }
    // Sets one word; a register outside the area is dropped (false).
    bool SetWord(PrPlane plane, unsigned reg, std::uint16_t word);
    bool SetValue(unsigned reg, std::uint16_t word) { return SetWord(PR_PLANE_VALUE, reg, word); }

    // The 32-bit value of the pair that holds `reg` (odd: reg-1:reg, even: reg:reg+1).
    int Get32(unsigned reg) const { return Pair32(PR_PLANE_VALUE, reg); }
    void Set32(unsigned reg, int value);
    int GetMax32(unsigned reg) const { return Pair32(PR_PLANE_MAX, reg); }
    int GetMin32(unsigned reg) const { return Pair32(PR_PLANE_MIN, reg); }
    int GetDefault32(unsigned reg) const { return Pair32(PR_PLANE_DEFAULT, reg); }
    int Pair32(PrPlane plane, unsigned reg) const;

    // Attribute bits of the pair's odd register.
    bool IsVisible(unsigned reg) const;
    bool IsHex(unsigned reg) const;

    // The values of `count` registers from `first` as big-endian words into buffer (2*count
    // bytes); registers outside the area give 0. Returns count.
    int GetBlock(unsigned char* buffer, unsigned first, int count) const;
    // Big-endian words from buffer into `count` registers of a plane from `first` (a value
    // register also for the planes); words for registers outside the area are dropped.
    void LoadBlock(PrPlane plane, const unsigned char* buffer, unsigned first, int count);

    // Whether the four planes of block k (0..10) came whole from the drive; an upload reads those
    // of the blocks that lack them. Clear forgets them.
    bool HasLimits(int block) const;
    void SetHasLimits(int block, bool has);
    // Every block's planes are in the image.
    bool HasLimits() const;
    // The 32-bit value `value` of the pair that holds `reg` lies outside the minimum and maximum
    // the drive reported for it; false while its block's planes are not in the image.
    bool BeyondLimits(unsigned reg, int value) const;

    // The words of the planes (what a file or the drive gives); whether planes were read is not
    // compared.
    bool operator==(const CPrParameter& other) const { return m_planes == other.m_planes; }

private:
    using Plane = std::array<std::uint16_t, PR_AREA_REGISTERS>;
    std::array<Plane, PR_PLANES> m_planes{};
    std::array<bool, PR_BLOCKS> m_hasLimits{};
};
