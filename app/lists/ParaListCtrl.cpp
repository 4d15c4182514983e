#include "app/lists/ParaListCtrl.h"

#include "core/Helpers.h"
#include "core/ParameterTable.h"
#include "app/lists/ListSupport.h"

CParaListCtrl::CParaListCtrl(QWidget* parent)
    : CValueListCtrl(parent, kAddressColumn, kValueColumn, kReadOnlyColour) {}

const CParameterTable* CParaListCtrl::Table() const {
    return &g_ParameterTable;
}

CValueListCtrl::EntryCheck CParaListCtrl::CheckEntry(int row, unsigned address, const std::string& text,
                                                     int* value) {
    // A hexadecimal parameter takes hexadecimal entries and limits, every other one decimal.
    const bool hex = g_ParameterTable.IsHex(address) != 0;
    const NumberRead read = hex ? ReadTypedHex(text, value) : ReadTypedDecimal(text, value);
    if (read == NumberRead::NotANumber)
        return EntryCheck::NotANumber;
    if (read == NumberRead::OutOfRange)
        return EntryCheck::OutOfRange;
    const std::string minText = CellText(this, row, kMinColumn);
    const std::string maxText = CellText(this, row, kMaxColumn);
    const int minimum = hex ? HexToInt(minText) : ReadDecimalPrefix(minText);
    const int maximum = hex ? HexToInt(maxText) : ReadDecimalPrefix(maxText);
    return minimum <= *value && *value <= maximum ? EntryCheck::Accepted : EntryCheck::OutOfRange;
}

void CParaListCtrl::OnAccepted(unsigned address, int value) {
    g_ParameterTable.SetValue(address, value);
}
