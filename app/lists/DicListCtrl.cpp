/*
 * Hands its columns and colour to the shared value list and judges typed entries: the text is
 * parsed as hexadecimal or decimal, then held against the limits the owner's table gives for the
 * address.
 */
#include "app/lists/DicListCtrl.h"

#include "core/ParameterTable.h"
#include "app/lists/ListSupport.h"

CDicListCtrl::CDicListCtrl(QWidget* parent)
    : CValueListCtrl(parent, kAddressColumn, kValueColumn, kReadOnlyColour) {}

CValueListCtrl::EntryCheck CDicListCtrl::CheckEntry(int, unsigned address, const std::string& text,
                                                    int* value) {
    if (!m_pTable)
        return EntryCheck::NoEntry;
    // An entry with a "0x" prefix is hexadecimal, every other one decimal, whatever the object.
    const bool hex = text.find("0x") != std::string::npos || text.find("0X") != std::string::npos;
    const NumberRead read = hex ? ReadTypedHex(text, value) : ReadTypedDecimal(text, value);
    if (read == NumberRead::NotANumber)
        return EntryCheck::NotANumber;
    if (read == NumberRead::OutOfRange)
        return EntryCheck::OutOfRange;
    // Both limits are inclusive. A hexadecimal entry arrives as a signed number, so 0xFFFFFFFF is
    // checked as -1.
    return m_pTable->GetMinValue(address) <= *value && *value <= m_pTable->GetMaxValue(address)
               ? EntryCheck::Accepted
               : EntryCheck::OutOfRange;
}
