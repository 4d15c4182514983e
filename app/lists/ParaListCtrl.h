#pragma once
// The parameter manager's list of g_ParameterTable: column 0 the register address (decimal),
// 3 the value, 4 and 5 the minimum and maximum (decimal, or hexadecimal digits for a hexadecimal
// parameter). An accepted edit is stored in g_ParameterTable and posted as (row, 3).
#include "app/lists/ValueListCtrl.h"

class CParaListCtrl : public CValueListCtrl {
public:
    static constexpr int kAddressColumn = 0;
    static constexpr int kValueColumn = 3;
    static constexpr int kMinColumn = 4;
    static constexpr int kMaxColumn = 5;
    static constexpr COLORREF kReadOnlyColour = 0xF0F0C8;

    explicit CParaListCtrl(QWidget* parent = nullptr);

protected:
    const CParameterTable* Table() const override;
    EntryCheck CheckEntry(int row, unsigned address, const std::string& text, int* value) override;
    // Names the parameter and the limits its row shows.
    std::string OutOfRangeText(int row, unsigned address) override;
    void OnAccepted(unsigned address, int value) override;
};
