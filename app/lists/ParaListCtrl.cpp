/*
 * Fills in the hooks that CValueListCtrl calls during an edit, for rows that show entries of
 * g_ParameterTable. The base class reads the row's address and passes it with the typed text to
 * CheckEntry. An accepted number then reaches OnAccepted, and a refused one has its message built
 * by OutOfRangeText. The limits come from the row's own cells, so those must be filled before an
 * edit ends.
 */
#include "app/lists/ParaListCtrl.h"

#include "app/lists/ListSupport.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/ParameterTable.h"
#include "core/TextFormat.h"

namespace {
// "%s: from %s to %s.": the parameter and its limits as its row shows them.
constexpr int TEXT_PARAMETER_RANGE = 97302;
} // namespace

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
    // The limits are read in the same base as the entry: "10" typed against a maximum of "1F" is
    // 16 against 31 for a hexadecimal parameter.
    const int minimum = hex ? HexToInt(minText) : ReadDecimalPrefix(minText);
    const int maximum = hex ? HexToInt(maxText) : ReadDecimalPrefix(maxText);
    // Both limits belong to the range. The comparison is signed, so a hexadecimal "FFFFFFFF" reads
    // -1 and falls below a minimum of 0.
    return minimum <= *value && *value <= maximum ? EntryCheck::Accepted : EntryCheck::OutOfRange;
}

std::string CParaListCtrl::OutOfRangeText(int row, unsigned address) {
    const std::string name =
        g_ParameterTable.GetPageNumber(address) + " " + g_ParameterTable.GetName(address);
    return CValueListCtrl::OutOfRangeText(row, address) + "\n" +
           Format(GetLangText(TEXT_PARAMETER_RANGE), name, CellText(this, row, kMinColumn),
                  CellText(this, row, kMaxColumn));
}

void CParaListCtrl::OnAccepted(unsigned address, int value) {
    g_ParameterTable.SetValue(address, value);
}
