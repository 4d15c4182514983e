#pragma once
// The object dictionary editor's list of its own table: column 1 the object's register address
// (decimal), 7 the value. The owner sets the table and the lock; an accepted edit is posted as
// (row, 7).
#include "app/lists/ValueListCtrl.h"

class CDicListCtrl : public CValueListCtrl {
public:
    static constexpr int kAddressColumn = 1;
    static constexpr int kValueColumn = 7;
    static constexpr COLORREF kReadOnlyColour = 0xEFDAD1;

    explicit CDicListCtrl(QWidget* parent = nullptr);

    int m_bLocked = 0;                   // 1: no edit starts (the drive does not take values now)
    CParameterTable* m_pTable = nullptr; // the entries of the rows; set by the owner, not owned

protected:
    const CParameterTable* Table() const override { return m_pTable; }
    bool IsLocked() const override { return m_bLocked == 1; }
    EntryCheck CheckEntry(int row, unsigned address, const std::string& text, int* value) override;
};
