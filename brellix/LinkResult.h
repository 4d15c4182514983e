#pragma once
// Whether a 16-bit link call went through, and whether a link is there at all. The calls answer -1
// when they fail, but -1 is also the value 0xFFFF a register may hold or a write echo: the link's
// error code of the call (the calling thread's own, whatever other threads call meanwhile) tells
// them apart.
#include "brellix/Globals.h"
#include "brellix/LinkSilence.h"
#include "core/LanguageManager.h"

#include <cstdint>
#include <optional>
#include <string>

namespace brellix {

inline bool LinkAnswered(short result) {
    return result != -1 || g_Link.GetLastErrors() == 0;
}

// No drive can answer: no port is open, and the user has not chosen the offline mode (in which
// every read gives 0 without traffic).
inline bool LinkClosed() {
    return !g_OfflineMode && !g_Link.GetConnectStatus();
}

// Writes one register; true when the drive took the value: online it echoes what it took (a value
// it refuses gets no echo), the offline mode takes everything. `once`: a single attempt, without
// the link's retries.
inline bool WriteTaken(std::uint16_t reg, std::uint16_t value, bool once = false) {
    const short echo = once ? g_Link.WriteAddressValueOnce(g_StationAddress, reg, static_cast<short>(value))
                            : g_Link.WriteAddressValue(g_StationAddress, reg, static_cast<short>(value));
    if (g_Link.GetCurrentUseMode() != USE_MODE_ONLINE)
        return echo != -1;
    return echo == static_cast<short>(value) && LinkAnswered(echo);
}

// Right after a call on g_Link that failed, on the same thread: it got no answer (LinkSilence.h),
// so the page says that the drive does not answer rather than that it refused something.
inline bool DriveSilent() {
    return FailedBySilence(g_Link);
}

// "The drive does not answer." in the user's language.
inline std::string DriveSilentText() {
    return GetLangText(TEXT_DRIVE_DOES_NOT_ANSWER);
}

// Reads one register; none when the read failed.
inline std::optional<short> ReadTaken(std::uint16_t reg) {
    const short value = g_Link.ReadAddressValue(g_StationAddress, reg);
    if (!LinkAnswered(value))
        return std::nullopt;
    return value;
}

} // namespace brellix
