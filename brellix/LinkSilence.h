#pragma once
// Whether a drive answers at all. A link call that fails may have met a drive that gives no answer
// (switched off, its cable pulled, the adapter unplugged) or one that answered and refused or
// spoiled the request; the user is told the two apart. The link's error codes cannot tell them
// (an exception answer is reported as a missing one, a block read that got nothing leaves no code),
// so after a failure on an open port the drive is asked once more, for its drive code: a drive
// that answers that is there.
#include "link/QVCOM.h"

namespace brellix {

// "The drive does not answer.": the one wording of a silent or unplugged drive on every page.
constexpr int TEXT_DRIVE_DOES_NOT_ANSWER = 40579;

// The error code of a call that got no answer, or could not ask (the port is closed).
bool IsSilenceCode(unsigned short error);

// Right after a call on `link` that failed: true when no drive answers at `station` (one more
// read unless the port is closed).
bool NoDriveAnswers(CQVCOM& link, unsigned char station);

} // namespace brellix
