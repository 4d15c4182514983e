#include "brellix/LinkSilence.h"

#include "brellix/ZelRegisters.h"

namespace brellix {

bool IsSilenceCode(unsigned short error) {
    return error == COM_ERR_NOT_OPEN || error == COM_ERR_NO_ANSWER;
}

bool NoDriveAnswers(CQVCOM& link, unsigned char station) {
    const unsigned short error = link.GetLastErrors();
    if (error == COM_ERR_NOT_OPEN || !link.GetConnectStatus())
        return true;
    // No answer, an exception answer, a spoiled answer, or a block read's answer that never came
    // whole (which the link records as no error at all): a drive that is there answers its drive
    // code.
    return link.ReadAddressValue(station, ZEL_REG_DRIVER_CODE) == -1 && IsSilenceCode(link.GetLastErrors());
}

} // namespace brellix
