/*
 * Tells a silent drive from one that answered, by the link's stored error and exception codes
 * alone.
 */
#include "brellix/LinkSilence.h"

namespace brellix {

bool FailedBySilence(CQVCOM& link) {
    const unsigned short error = link.GetLastErrors();
    return error == COM_ERR_NOT_OPEN || (error == COM_ERR_NO_ANSWER && link.GetLastException() == 0);
}

bool FrameReadFailedBySilence(CQVCOM& link) {
    return link.GetLastErrors() == 0 || FailedBySilence(link);
}

} // namespace brellix
