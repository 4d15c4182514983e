#pragma once
// Whether a link call that failed met a drive that gives no answer. A call fails on a drive that
// says nothing (switched off, its cable pulled, the adapter unplugged, the port closed) or on one
// that answered and refused the request (an exception answer) or whose answer came spoiled; the
// user is told the silent drive apart. The link tells the two by the outcome of the calling
// thread's own last call (CQVCOM::GetLastErrors, CQVCOM::GetLastException), so nothing more is
// asked of the drive to find out.
#include "link/QVCOM.h"

namespace brellix {

// "The drive does not answer.": the one wording of a silent or unplugged drive on every page.
constexpr int TEXT_DRIVE_DOES_NOT_ANSWER = 40579;

// Right after a call on `link` that failed, on the thread that made it: true when no answer came
// (COM_ERR_NO_ANSWER without an exception code: nothing, or too little of an answer, within the
// windows) or the port is closed (COM_ERR_NOT_OPEN). A refusal or a spoiled answer is an answer:
// the drive is there.
bool FailedBySilence(CQVCOM& link);

// The same after the block read that hands back the answer frame (CByteVariant) and came back
// empty. That read records no error for an answer that never came whole, where every other call
// records COM_ERR_NO_ANSWER: an empty frame without an error met silence too.
bool FrameReadFailedBySilence(CQVCOM& link);

} // namespace brellix
