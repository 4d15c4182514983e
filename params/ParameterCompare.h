#pragma once
// The parameter compare dialog (opened by the parameter manager's compare button): two sides, each
// taking its values from the drive, a parameter file or the default values, and a list of the
// named, visible parameters in which the two sides differ.
//
// The drive side is the program's parameter table as it stands: the values uploaded from the drive,
// edited in the list or read from a file (no drive traffic, so it works offline too). A file side
// reads its file afresh into a cleared table at every compare, so nothing of an earlier file is
// left in it. A value that is not known (never read, its read failed, an address the file does not
// list or lists in a bad line) is shown as COMPARE_UNREAD_TEXT and never taken for a number; a
// parameter is listed unless both sides hold the same known value.
#include "core/ParameterTable.h"
#include "params/ParameterFile.h"
#include "platform/gui/Dialog.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QTableWidget;

// Items of the two source boxes.
constexpr int COMPARE_SOURCE_DRIVE = 0;   // text 40536: the values of g_ParameterTable
constexpr int COMPARE_SOURCE_FILE = 1;    // text 40535: the side's parameter file
constexpr int COMPARE_SOURCE_DEFAULT = 2; // text 40517: DefaultValue of g_ParameterTable

// What a value column shows for a value that was not read.
constexpr const char* COMPARE_UNREAD_TEXT = "---";

// The content of a parameter file for a compare: every good line counts, a bad line is passed over
// (its address stays unread) and the reading goes on. The third line is not checked.
ParameterFileContent ParseCompareFile(std::string_view bytes);

class CParameterCompare : public platform::gui::CDialogBase {
public:
    static constexpr int kDialogId = 179;
    // Columns of the result list.
    static constexpr int kAddressColumn = 0;
    static constexpr int kPageNumberColumn = 1;
    static constexpr int kNameColumn = 2;
    static constexpr int kValue1Column = 3;
    static constexpr int kValue2Column = 4;

    explicit CParameterCompare(QWidget* parent = nullptr);
    ~CParameterCompare() override;

    void OnSelchangeSource1() { OnSelchangeSource(0); }
    void OnSelchangeSource2() { OnSelchangeSource(1); }
    void OnBrowseFile1() { OnBrowseFile(0); }
    void OnBrowseFile2() { OnBrowseFile(1); }
    // Button 1123: checks the sources, reads the file sides again and lists the differences.
    void OnCompare();
    // 1 when the two sides may be compared; 0 after the warning box that says why not.
    int CheckSources();

    QTableWidget* m_ResultList = nullptr; // list 1017
    // The values read from the files of the two sides (Value and ValueKnown only).
    std::unique_ptr<CParameterTable> m_pFileTable1;
    std::unique_ptr<CParameterTable> m_pFileTable2;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;

private:
    void OnSelchangeSource(int side);
    void OnBrowseFile(int side);
    int Source(int side) const;
    std::string FilePath(int side) const;
    CParameterTable& FileTable(int side) const;
    // Empties the side's table and reads the side's file into it; `takeHeader` also takes the file's
    // driver code and model text. A file that cannot be read, or holds no parameter value, is named
    // in a warning box as the parameter manager's file reading names it; false then.
    bool ReadSideFile(int side, bool takeHeader);
    // The value of `address` on a side; none when it was not read.
    std::optional<std::int32_t> SideValue(int side, unsigned address) const;
    void AppendRow(unsigned address, std::optional<std::int32_t> x, std::optional<std::int32_t> y);
};
