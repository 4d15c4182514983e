#pragma once
// Whether a 16-bit link call went through. The calls answer -1 when they fail, but -1 is also the
// value 0xFFFF a register may hold or a write echo: the link's error code of the call tells them
// apart.
#include "brellix/Globals.h"

namespace brellix {

inline bool LinkAnswered(short result) {
    return result != -1 || g_Link.GetLastErrors() == 0;
}

} // namespace brellix
