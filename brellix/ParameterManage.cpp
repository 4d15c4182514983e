#include "brellix/ParameterManage.h"

#include "brellix/FieldRules.h"
#include "brellix/Globals.h"
#include "brellix/LinkResult.h"
#include "brellix/PlatformInfo.h"
#include "brellix/ZelParameterFile.h"
#include "brellix/ZelRegisters.h"
#include "core/Database.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/WholeFile.h"

#include <QComboBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QResizeEvent>

#include <chrono>
#include <filesystem>
#include <thread>

namespace brellix {

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int kColumns = 7;
// The list's columns: heading text and width in pixels (column 0, the address, hidden).
constexpr std::pair<int, int> kColumnHeadings[kColumns] = {
    {40511, 0}, {40512, 80}, {40513, 200}, {40514, 100}, {43910, 150}, {40518, 100}, {40519, 360}};
// A row's value could not be read: the row shows what a failed read gives and is not written back.
constexpr int kUnreadRole = Qt::UserRole + 1;
// lParam of WM_PARAM_ROW_VALUE: a register value, a failed read, or progress only.
constexpr LPARAM kReadFailed = -1;
constexpr LPARAM kProgressOnly = -2;
constexpr int kPolls = 10;
constexpr int TEXT_NOT_CONNECTED = 40573, TEXT_NOT_CONNECTED_CAPTION = 40574;
constexpr int TEXT_VALUE_NOT_TAKEN = 40567;       // %s: the drive did not take the value %s
constexpr int TEXT_LIST_OF_ANOTHER_DRIVE = 40613; // %s the list's drive, %s the connected one
constexpr int TEXT_FILE_OF_ANOTHER_DRIVE = 40614; // the same, of a file: write anyway?
// The drive does not answer: %d of %d registers handled when a read, a download or the read of a
// save as ended.
constexpr int TEXT_READ_SILENT = 40615, TEXT_DOWNLOAD_SILENT = 40616, TEXT_SAVE_SILENT = 40617;
constexpr int TEXT_MORE_ITEMS = 40618; // "and %d more", after the items a box names
// A transfer ends once this many registers in a row went unanswered.
constexpr int kSilentInARow = 3;

WPARAM RowParam(std::uint32_t filling, int row) {
    return (static_cast<WPARAM>(filling) << 32) | static_cast<std::uint32_t>(row);
}

// One register; offline every read gives 0.
bool ReadRegister(std::uint16_t address, std::uint16_t& value) {
    unsigned char data[2] = {0, 0};
    const short n = g_Link.ReadBigData(g_StationAddress, address, 1, data);
    if (n == 0 && g_Link.GetCurrentUseMode() != USE_MODE_ONLINE) {
        value = 0;
        return true;
    }
    if (n != 2)
        return false;
    value = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
    return true;
}

// Follows the registers of a transfer that went unanswered in a row: at kSilentInARow the drive
// does not answer, and the transfer ends. A register the drive refused (an exception answer), or
// whose answer came spoiled, was answered: the drive is there, and the transfer goes on.
class SilenceWatch {
public:
    enum Verdict { Answered, Unanswered, Silent };
    // After each register, on the thread that made its calls.
    Verdict After(bool ok) {
        if (ok || !FailedBySilence(g_Link)) {
            m_run = 0;
            return Answered;
        }
        return ++m_run < kSilentInARow ? Unanswered : Silent;
    }

private:
    int m_run = 0;
};

// Sleeps in short steps; false when the stop came first.
bool Pause(int ms, const std::atomic<bool>& stop) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (stop)
            return false;
        std::this_thread::sleep_for(std::min(
            std::chrono::milliseconds(20),
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()) +
                std::chrono::milliseconds(1)));
    }
    return !stop;
}

} // namespace

CParameterManage::CParameterManage() : CDialogBase(kDialogId, 358, 281) {
    QFont f("Verdana");
    f.setPointSize(9);
    setFont(f);
}

CParameterManage::~CParameterManage() {
    m_Worker.Stop();
}

std::vector<ControlDef> CParameterManage::ControlTable() {
    auto list = [](QWidget* parent) -> QWidget* { return new CListCtrlExt(parent); };
    return {
        {1013, ControlKind::DefPushButton, "", 5, 3, 44, 17},
        {1014, ControlKind::PushButton, "", 52, 3, 44, 17},
        {1015, ControlKind::PushButton, "", 99, 3, 44, 17},
        {1016, ControlKind::PushButton, "", 146, 3, 44, 17},
        {1017, ControlKind::PushButton, "", 193, 3, 44, 17},
        {1018, ControlKind::PushButton, "", 240, 3, 44, 17},
        {1036, ControlKind::ComboBox, "", 290, 4, 63, 100},
        {1011, ControlKind::Custom, "", 5, 24, 348, 237, list},
        {1012, ControlKind::Progress, "", 5, 263, 348, 10},
    };
}

BOOL CParameterManage::OnInitDialog() {
    // The table before a drive names its own: in the language's rows, like the class list.
    if (g_ParaTableName.empty())
        g_ParaTableName = StartParaTableName();
    const int texts[] = {40500, 40501, 40502, 40503, 40504, 40505};
    for (int i = 0; i < 6; ++i)
        SetDlgItemText(1013 + i, GetLangText(texts[i]));
    m_UnsignedAddresses = {14, 18, 165};
    m_SharedBitsAddresses = {ZEL_REG_SHARED_BITS};
    m_List = Item<CListCtrlExt>(1011);
    FillClassCombo();
    m_List->setColumnCount(kColumns);
    QStringList headings;
    for (const auto& [text, width] : kColumnHeadings)
        headings << QString::fromStdString(GetLangText(text));
    m_List->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < kColumns; ++c) {
        m_List->setColumnWidth(c, kColumnHeadings[c].second);
        m_List->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_List->setColumnHidden(0, true);
    m_List->horizontalHeader()->setStretchLastSection(true);
    auto* progress = Item<QProgressBar>(1012);
    progress->setTextVisible(false);
    progress->setRange(0, 0 + 1);
    progress->setValue(0);
    EnableControls();
    return TRUE;
}

bool CParameterManage::PreTranslateKey(const QKeyEvent& key) {
    // Enter ends an in-place edit; elsewhere on the page it does nothing (it would open a file).
    if (m_List && m_List->IsEditing())
        return false;
    return platform::gui::SwallowEnterKey(key);
}

void CParameterManage::OnCommand(int id, int code) {
    switch (id) {
    case 1013:
        OnOpen();
        return;
    case 1014:
        OnSaveAs();
        return;
    case 1015:
        OnRead();
        return;
    case 1016:
        OnDownload();
        return;
    case 1017:
        OnSaveToDrive();
        return;
    case 1018:
        OnFactoryReset();
        return;
    case 1036:
        if (code == platform::gui::CBN_SELCHANGE)
            OnRead();
        return;
    default:
        CDialogBase::OnCommand(id, code);
    }
}

LRESULT CParameterManage::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PARAM_EDITED:
        // An edit of rows that are no longer listed: carried out before they went, or dropped.
        if (static_cast<std::uint32_t>(wParam >> 32) != m_List->RowsGeneration())
            return 0;
        m_List->TakePostedEdit();
        return OnParamEdited(wParam & 0xFFFFFFFF, lParam);
    case WM_PARAM_ROW_VALUE:
        OnRowValue(wParam, lParam);
        return 0;
    case WM_PARAM_WORK_DONE:
        OnWorkDone(wParam);
        return 0;
    default:
        return CDialogBase::OnUserMessage(msg, wParam, lParam);
    }
}

void CParameterManage::Warn(const std::string& text, const std::string& caption) {
    MessageBoxExW(GetSafeHwnd(), text, caption, MB_ICONEXCLAMATION, GetLangId());
}

SharedBitKeys CParameterManage::Keys() const {
    return {GetLangText(40521), GetLangText(40522), GetLangText(40523)};
}

// ---- The list from the database ----

void CParameterManage::FillClassCombo() {
    auto* combo = Item<QComboBox>(1036);
    combo->clear();
    combo->addItem(QString::fromStdString(GetLangText(40520)));
    combo->setCurrentIndex(-1);
    const std::string table = "ParameterTable" + GetLangTableSuffix();
    try {
        CADORecordset& rs = g_Ado.OpenRecordset("Select distinct Class from " + g_Ado.CheckedTable(table) +
                                                " Order by Class ASC");
        if (!g_Ado.IsOpenSet()) {
            Warn(GetLangText(39000), GetLangText(39001));
            return;
        }
        for (; !rs.IsEOF(); rs.MoveNext())
            combo->addItem(QString::fromStdString(VariantToString(rs.Collect("Class"))));
        rs.Close();
    } catch (const CDbError& e) {
        Warn(FormatConnectError(e.Description()), Format(GetLangText(39005), table));
    }
    combo->setCurrentIndex(0);
}

bool CParameterManage::FillList(const std::string& classText) {
    const std::string all = GetLangText(40520);
    const bool allRows = classText.empty() || classText.find(all) != std::string::npos;
    int listed = 0;
    try {
        // The table is checked before the rows go: a missing one leaves the list as it was.
        const std::string table = g_Ado.CheckedTable(g_ParaTableName);
        NewFilling();
        // The table is that of the drive identified last, whose values the read then brings.
        m_listDrive = ListDrive{g_ZelDriverCode, g_DriverTypeName, false};
        CADORecordset& rs =
            allRows ? g_Ado.OpenRecordset("Select * from " + table + " Order by Number asc")
                    : g_Ado.OpenRecordset("Select * from " + table + " Where Class = ? Order by Number asc",
                                          {classText});
        if (!g_Ado.IsOpenSet()) {
            Warn(GetLangText(39000), GetLangText(39001));
            return false;
        }
        m_List->setUpdatesEnabled(false);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const int row = m_List->rowCount();
            m_List->insertRow(row);
            const char* fields[kColumns] = {"Address", "Number", "ParameterName", "ParameterValue",
                                            "Range",   "Units",  "Remark"};
            for (int c = 0; c < kColumns; ++c)
                m_List->setItem(
                    row, c,
                    new QTableWidgetItem(QString::fromStdString(VariantToString(rs.Collect(fields[c])))));
            ++listed;
        }
        m_List->setUpdatesEnabled(true);
        rs.Close();
    } catch (const CDbError& e) {
        m_List->setUpdatesEnabled(true);
        Warn(FormatConnectError(e.Description()) + Format(GetLangText(39002), listed), GetLangText(39003));
        return listed > 0;
    }
    return true;
}

ZelKnownRanges CParameterManage::KnownRanges() {
    ZelKnownRanges ranges;
    try {
        CADORecordset& rs = g_Ado.OpenRecordset("Select Address, Range from " +
                                                g_Ado.CheckedTable(g_ParaTableName) + " Order by Number asc");
        if (!g_Ado.IsOpenSet())
            return ranges;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const std::string address = VariantToString(rs.Collect("Address"));
            const FieldValue a = ReadField(address, kUInt16Field);
            if (a.Taken())
                ranges.emplace(static_cast<std::uint16_t>(a.value), VariantToString(rs.Collect("Range")));
        }
        rs.Close();
    } catch (const CDbError&) {
        // The file's rows are then checked against their own ranges.
    }
    return ranges;
}

void CParameterManage::NewFilling() {
    ++m_nFilling;
    m_List->OnEndLabelEdit(std::nullopt);
    m_List->m_IoSettings.hide();
    // An edit that ended just before (the press on the button that refills the list takes the
    // focus from the editor) is written now, while its row is still listed; its message, still
    // on its way, then finds the rows of another filling.
    if (const int row = m_List->TakePostedEdit(); row >= 0)
        OnParamEdited(static_cast<WPARAM>(row), kValueColumn);
    m_List->ClearRows();
}

bool CParameterManage::IsRowUnread(int row) const {
    const QTableWidgetItem* it = m_List->item(row, kValueColumn);
    return it && it->data(kUnreadRole).toBool();
}

// ---- Values ----

std::string CParameterManage::FormatParameterValue(std::uint16_t address, int row,
                                                   std::uint16_t value) const {
    // An I/O function is 16 bits of fields, bit 15 among them: never a negative number. Nor is
    // the value of a row whose range reaches beyond 32767 and not below 0: shown signed, it would
    // lie outside its own range, and neither a download nor a file would take it.
    return brellix::FormatParameterValue(address, m_List->CellText(row, kNameColumn), value,
                                         m_UnsignedAddresses.count(address) > 0 ||
                                             IsIoFunctionParameter(g_ZelDriverCode, address) ||
                                             RangeIsUnsigned(m_List->CellText(row, kRangeColumn)),
                                         m_SharedBitsAddresses.count(address) > 0, Keys());
}

std::uint16_t CParameterManage::ComposeSharedBits(std::uint16_t drive) const {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int row = 0; row < m_List->rowCount(); ++row)
        if (m_SharedBitsAddresses.count(CellRegister(m_List->CellText(row, kAddressColumn))) &&
            !IsRowUnread(row))
            rows.emplace_back(m_List->CellText(row, kNameColumn), m_List->CellText(row, kValueColumn));
    return brellix::ComposeSharedBits(rows, Keys(), drive);
}

std::uint16_t CParameterManage::ParseParameterValue(std::uint16_t address, const std::string& text,
                                                    std::uint16_t drive) const {
    if (m_SharedBitsAddresses.count(address))
        return ComposeSharedBits(drive);
    return CellRegister(text);
}

void CParameterManage::SetRowValue(int row, std::uint16_t address, std::optional<std::uint16_t> value) {
    // A value that could not be read shows nothing: neither -1 nor 65535 is what the drive holds.
    m_List->SetCellText(row, kValueColumn,
                        value ? FormatParameterValue(address, row, *value) : std::string());
    if (QTableWidgetItem* it = m_List->item(row, kValueColumn))
        it->setData(kUnreadRole, !value.has_value());
}

void CParameterManage::SetRowUnread(int row) {
    SetRowValue(row, CellRegister(m_List->CellText(row, kAddressColumn)), std::nullopt);
}

bool CParameterManage::RefuseWithoutLink() {
    if (!LinkClosed())
        return false;
    Warn(GetLangText(TEXT_NOT_CONNECTED), GetLangText(TEXT_NOT_CONNECTED_CAPTION));
    return true;
}

bool CParameterManage::ListFitsConnectedDrive() {
    // Offline nothing reaches a drive; without a link RefuseWithoutLink has the say.
    if (!m_listDrive || g_Link.GetCurrentUseMode() != USE_MODE_ONLINE || !g_Link.GetConnectStatus() ||
        m_listDrive->code == g_ZelDriverCode)
        return true;
    const std::string listed = DriveText(m_listDrive->type, m_listDrive->code);
    const std::string connected = DriveText(g_DriverTypeName, g_ZelDriverCode);
    if (!m_listDrive->fromFile) {
        // Its registers mean other things in this drive, or nothing.
        Warn(Format(GetLangText(TEXT_LIST_OF_ANOTHER_DRIVE), listed, connected), GetLangText(40401));
        return false;
    }
    if (MessageBoxExW(GetSafeHwnd(), Format(GetLangText(TEXT_FILE_OF_ANOTHER_DRIVE), listed, connected),
                      GetLangText(40401), MB_YESNO | MB_ICONEXCLAMATION, GetLangId()) != IDYES)
        return false;
    // Taken for this drive, as a file opened while it is connected is.
    m_listDrive = ListDrive{g_ZelDriverCode, g_DriverTypeName, true};
    return true;
}

std::string CParameterManage::CountText(int count, int plural, int singular, const std::string& list) const {
    return Format(GetLangText(count == 1 ? singular : plural), count, list);
}

// ---- Work ----

void CParameterManage::EnableControls() {
    const bool locked = m_work != WORK_NONE && m_work != WORK_READ;
    for (int id : {1013, 1014, 1015, 1036})
        EnableDlgItem(id, !locked);
    for (int id : {1016, 1017, 1018})
        EnableDlgItem(id, m_work == WORK_NONE);
    m_List->SetLocked(locked);
}

void CParameterManage::StartWork(Work kind, std::function<void(const std::atomic<bool>&, Outcome&)> body) {
    m_work = kind; // busy before the thread exists
    m_outcome = {};
    EnableControls();
    const HWND page = GetSafeHwnd();
    const std::uint32_t filling = m_nFilling;
    m_nWorkFilling = filling;
    m_Worker.Start([this, page, filling, body = std::move(body)](const std::atomic<bool>& stop) {
        Outcome out;
        body(stop, out);
        out.stopped = stop;
        m_outcome = out;
        PostMessage(page, WM_PARAM_WORK_DONE, filling, 0);
    });
}

void CParameterManage::StopReadAll() {
    if (m_work != WORK_READ && m_work != WORK_READ_FOR_SAVE)
        return;
    m_Worker.Stop();
    // What it posted for the rows it read no longer counts.
    ++m_nFilling;
    m_lastRead = m_outcome;
    m_lastRead.stopped = true;
    m_bLastReadEnded = true;
    m_work = WORK_NONE;
    m_strSavePath.clear();
    EnableControls();
}

void CParameterManage::StartReadAll(Work kind) {
    const int n = m_List->rowCount();
    auto* progress = Item<QProgressBar>(1012);
    progress->setRange(0, std::max(n, 1));
    progress->setValue(0);
    std::vector<std::uint16_t> addresses;
    for (int row = 0; row < n; ++row)
        addresses.push_back(CellRegister(m_List->CellText(row, kAddressColumn)));
    m_bLastReadEnded = false;
    ReadJob job{GetSafeHwnd(), m_nFilling, std::move(addresses)};
    StartWork(kind, [job = std::move(job)](const std::atomic<bool>& stop, Outcome& out) {
        ReadAllThread(job, stop, out);
    });
}

void CParameterManage::ReadAllThread(const ReadJob& job, const std::atomic<bool>& stop, Outcome& out) {
    out.total = static_cast<int>(job.addresses.size());
    SilenceWatch silence;
    for (std::size_t row = 0; row < job.addresses.size() && !stop; ++row) {
        std::uint16_t value = 0;
        const bool ok = ReadRegister(job.addresses[row], value);
        if (!ok)
            ++out.failed;
        PostMessage(job.page, WM_PARAM_ROW_VALUE, RowParam(job.filling, static_cast<int>(row)),
                    ok ? value : kReadFailed);
        if (silence.After(ok) == SilenceWatch::Silent) {
            // The rows from here on keep no value: the drive is not asked for each of them.
            out.silent = true;
            out.reached = static_cast<int>(row) + 1 - kSilentInARow;
            return;
        }
    }
}

void CParameterManage::OnRowValue(WPARAM wParam, LPARAM value) {
    if (static_cast<std::uint32_t>(wParam >> 32) != m_nFilling)
        return; // a row of an earlier filling
    const int row = static_cast<int>(wParam & 0xFFFFFFFF);
    if (row >= m_List->rowCount())
        return;
    Item<QProgressBar>(1012)->setValue(row + 1);
    if (value == kProgressOnly)
        return;
    const std::uint16_t address = CellRegister(m_List->CellText(row, kAddressColumn));
    SetRowValue(row, address,
                value == kReadFailed ? std::nullopt
                                     : std::optional<std::uint16_t>(static_cast<std::uint16_t>(value)));
}

void CParameterManage::OnWorkDone(WPARAM filling) {
    // A read that was stopped (and handled) before a new piece of work started ends here too.
    if (m_work == WORK_NONE || static_cast<std::uint32_t>(filling) != m_nWorkFilling)
        return;
    m_Worker.Join();
    const Outcome out = m_outcome;
    const Work work = m_work;
    m_work = WORK_NONE;
    EnableControls();
    switch (work) {
    case WORK_READ:
    case WORK_READ_FOR_SAVE:
        m_lastRead = out;
        m_bLastReadEnded = true;
        if (out.silent) {
            // The rows the read did not reach hold no value of the drive either.
            for (int row = out.reached; row < m_List->rowCount(); ++row)
                SetRowUnread(row);
        }
        if (work == WORK_READ_FOR_SAVE) {
            if (!m_strSavePath.empty())
                WriteSaveFile(); // otherwise once the file is chosen
        } else if (out.silent)
            Warn(Format(GetLangText(TEXT_READ_SILENT), out.reached, out.total), GetLangText(40401));
        else if (out.failed > 0)
            Warn(CountText(out.failed, 40548, 40563), GetLangText(40401));
        break;
    case WORK_DOWNLOAD:
        if (out.silent)
            Warn(Format(GetLangText(TEXT_DOWNLOAD_SILENT), out.reached, out.total), GetLangText(40401));
        if (out.notParameters > 0)
            Warn(CountText(out.notParameters, 40554, 40555), GetLangText(40401));
        if (out.skipped > 0)
            Warn(CountText(out.skipped, 40540, 40560), GetLangText(40401));
        if (!out.failedNames.empty())
            Warn(CountText(static_cast<int>(out.failedNames.size()), 40549, 40564,
                           ListedItems(out.failedNames, GetLangText(TEXT_MORE_ITEMS))),
                 GetLangText(40401));
        break;
    case WORK_SAVE:
        if (out.done)
            MessageBoxExW(GetSafeHwnd(), GetLangText(40524), "Save", MB_OK, GetLangId());
        else
            Warn(GetLangText(40525), "Save");
        break;
    case WORK_RESET:
        if (out.done) {
            MessageBoxExW(GetSafeHwnd(), GetLangText(40529), GetLangText(40528), MB_OK, GetLangId());
            // The rows still hold the values from before the restore: read them again, so that
            // a download cannot write them back over the factory values.
            if (m_List->rowCount() > 0 && Item<QComboBox>(1036)->currentIndex() >= 0)
                OnRead();
        } else
            Warn(GetLangText(40530), GetLangText(40528));
        break;
    case WORK_NONE:
        break;
    }
}

void CParameterManage::OnRead() {
    if (m_work != WORK_NONE && m_work != WORK_READ)
        return;
    auto* combo = Item<QComboBox>(1036);
    if (combo->currentIndex() < 0) {
        Warn(GetLangText(40547), GetLangText(40401));
        return;
    }
    StopReadAll();
    if (!FillList(combo->currentText().toStdString()))
        return;
    if (LinkClosed()) {
        // The rows are listed, but none of them holds a value from the drive.
        for (int row = 0; row < m_List->rowCount(); ++row)
            SetRowUnread(row);
        RefuseWithoutLink();
        return;
    }
    StartReadAll(WORK_READ);
}

void CParameterManage::OnDownload() {
    if (m_work != WORK_NONE || RefuseWithoutLink() || !ListFitsConnectedDrive() || m_work != WORK_NONE)
        return;
    DownloadJob job{GetSafeHwnd(), m_nFilling, {}, false, {}, Keys(), 0, 0};
    // Only the drive's parameters are written: a row a file brought for another register (a test
    // run's or a command's) would start what that register starts.
    const ZelKnownRanges parameters = KnownRanges();
    const int n = m_List->rowCount();
    for (int row = 0; row < n; ++row) {
        const std::uint16_t address = CellRegister(m_List->CellText(row, kAddressColumn));
        const std::string text = m_List->CellText(row, kValueColumn);
        if (!parameters.count(address)) {
            ++job.notParameters;
            continue;
        }
        // A value whose read failed (or that a file did not hold), one that is no whole number or
        // one outside its range is not written.
        if (IsRowUnread(row) ||
            !ReadField(text, ParameterRowField(m_List->CellText(row, kRangeColumn))).Taken()) {
            ++job.skipped;
            continue;
        }
        const std::string name = m_List->CellText(row, kNameColumn);
        if (m_SharedBitsAddresses.count(address)) {
            // Register 255 is written once, composed over what the drive holds.
            job.sharedBits = true;
            job.bitRows.emplace_back(name, text);
        } else {
            job.writes.push_back({address, CellRegister(text), name});
        }
    }
    auto* progress = Item<QProgressBar>(1012);
    const int steps = static_cast<int>(job.writes.size()) + (job.sharedBits ? 1 : 0);
    progress->setRange(0, std::max(steps, 1));
    progress->setValue(0);
    StartWork(WORK_DOWNLOAD, [job = std::move(job)](const std::atomic<bool>& stop, Outcome& out) {
        DownloadAllThread(job, stop, out);
    });
}

void CParameterManage::DownloadAllThread(const DownloadJob& job, const std::atomic<bool>& stop,
                                         Outcome& out) {
    out.skipped = job.skipped;
    out.notParameters = job.notParameters;
    out.total = static_cast<int>(job.writes.size()) + (job.sharedBits ? 1 : 0);
    SilenceWatch silence;
    // The names of the writes unanswered in a row so far: failures, unless the drive turns out
    // silent.
    std::vector<std::string> unanswered;
    int step = 0;
    // After each write; false when the download ends here.
    auto after = [&](bool ok, std::vector<std::string> names) {
        if (!ok)
            unanswered.insert(unanswered.end(), names.begin(), names.end());
        PostMessage(job.page, WM_PARAM_ROW_VALUE, RowParam(job.filling, step++), kProgressOnly);
        switch (silence.After(ok)) {
        case SilenceWatch::Silent:
            out.silent = true;
            out.reached = step - kSilentInARow;
            return false;
        case SilenceWatch::Answered:
            out.failedNames.insert(out.failedNames.end(), unanswered.begin(), unanswered.end());
            unanswered.clear();
            break;
        case SilenceWatch::Unanswered:
            break;
        }
        return true;
    };
    auto finish = [&] {
        if (!out.silent)
            out.failedNames.insert(out.failedNames.end(), unanswered.begin(), unanswered.end());
        out.failed = static_cast<int>(out.failedNames.size());
    };
    for (const DownloadJob::Write& w : job.writes) {
        if (stop || !after(WriteTaken(w.address, w.value), {w.name}))
            return finish();
    }
    if (job.sharedBits && !stop) {
        std::uint16_t drive = 0;
        const bool ok =
            ReadRegister(ZEL_REG_SHARED_BITS, drive) &&
            WriteTaken(ZEL_REG_SHARED_BITS, brellix::ComposeSharedBits(job.bitRows, job.keys, drive));
        std::vector<std::string> names;
        for (const auto& row : job.bitRows)
            names.push_back(row.first);
        after(ok, std::move(names));
    }
    finish();
}

LRESULT CParameterManage::OnParamEdited(WPARAM wParam, LPARAM column) {
    (void)column;
    const int row = static_cast<int>(wParam);
    if (row < 0 || row >= m_List->rowCount())
        return 0;
    const std::uint16_t address = CellRegister(m_List->CellText(row, kAddressColumn));
    if (RefuseWithoutLink() || !ListFitsConnectedDrive()) {
        SetRowUnread(row); // the typed text is not what the drive holds
        return 0;
    }
    if (!KnownRanges().count(address)) {
        SetRowUnread(row);
        Warn(Format(GetLangText(40556), m_List->CellText(row, kNameColumn), static_cast<int>(address)),
             GetLangText(40401));
        return 0;
    }
    std::uint16_t drive = 0;
    if (m_SharedBitsAddresses.count(address)) {
        // The bits of rows that are not listed keep what the drive holds: no write without it.
        if (!ReadRegister(address, drive)) {
            SetRowValue(row, address, std::nullopt);
            return 0;
        }
        // The edited row counts as read now.
        if (QTableWidgetItem* it = m_List->item(row, kValueColumn))
            it->setData(kUnreadRole, false);
    }
    const std::string typed = m_List->CellText(row, kValueColumn);
    const std::uint16_t value = ParseParameterValue(address, typed, drive);
    const bool taken = WriteTaken(address, value);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::uint16_t back = 0;
    const bool ok = ReadRegister(address, back);
    SetRowValue(row, address, ok ? std::optional<std::uint16_t>(back) : std::nullopt);
    if (!taken)
        Warn(Format(GetLangText(TEXT_VALUE_NOT_TAKEN), m_List->CellText(row, kNameColumn), typed),
             GetLangText(40401));
    return 0;
}

void CParameterManage::StartCommand(Work kind, std::uint16_t reg) {
    const int settle = m_nCommandSettleMs, poll = m_nCommandPollMs;
    StartWork(kind, [kind, reg, settle, poll](const std::atomic<bool>& stop, Outcome& out) {
        // A write that the drive did not echo started nothing: the register may read 0 all along.
        if (g_Link.WriteAddressValue(g_StationAddress, reg, 1) != 1)
            return;
        out.done = kind == WORK_SAVE ? WaitSaveDone(settle, poll, stop) : WaitResetDone(settle, poll, stop);
    });
}

bool CParameterManage::WaitSaveDone(int settleMs, int pollMs, const std::atomic<bool>& stop) {
    return WaitCommandDone(ZEL_REG_SAVE, settleMs, pollMs, stop);
}

bool CParameterManage::WaitResetDone(int settleMs, int pollMs, const std::atomic<bool>& stop) {
    return WaitCommandDone(ZEL_REG_FACTORY_RESET, settleMs, pollMs, stop);
}

bool CParameterManage::WaitCommandDone(std::uint16_t reg, int settleMs, int pollMs,
                                       const std::atomic<bool>& stop) {
    if (!Pause(settleMs, stop))
        return false;
    for (int i = 0; i < kPolls; ++i) {
        std::uint16_t value = 1;
        if (ReadRegister(reg, value) && value == 0 && g_Link.GetCurrentUseMode() == USE_MODE_ONLINE)
            return true;
        if (!Pause(pollMs, stop))
            return false;
    }
    return false;
}

void CParameterManage::OnSaveToDrive() {
    if (m_work != WORK_NONE || RefuseWithoutLink())
        return;
    StartCommand(WORK_SAVE, ZEL_REG_SAVE);
}

void CParameterManage::OnFactoryReset() {
    if (m_work != WORK_NONE || RefuseWithoutLink())
        return;
    if (MessageBoxExW(GetSafeHwnd(), GetLangText(40527), GetLangText(40528), MB_YESNO | MB_ICONEXCLAMATION,
                      GetLangId()) != IDYES)
        return;
    if (m_work != WORK_NONE)
        return;
    StartCommand(WORK_RESET, ZEL_REG_FACTORY_RESET);
}

// ---- Files ----

void CParameterManage::OnSaveAs() {
    if ((m_work != WORK_NONE && m_work != WORK_READ) || RefuseWithoutLink())
        return;
    StopReadAll();
    if (!FillList(GetLangText(40520)))
        return;
    StartReadAll(WORK_READ_FOR_SAVE);
    platform::FileDialogRequest request;
    request.owner = GetSafeHwnd();
    request.save = true;
    request.title = GetLangText(40501);
    request.filter = ZEL_PARAMETER_FILE_FILTER;
    std::string path = ShowFileDialog(request);
    if (path.empty()) {
        // Cancelled: the read goes on as a plain read.
        if (m_work == WORK_READ_FOR_SAVE) {
            m_work = WORK_READ;
            EnableControls();
        }
        return;
    }
    if (std::filesystem::path(path).extension().empty())
        path += std::string(".") + ZEL_PARAMETER_FILE_EXTENSION;
    m_strSavePath = path;
    if (m_work == WORK_NONE && m_bLastReadEnded)
        WriteSaveFile(); // the read ended while the dialog was open
}

void CParameterManage::WriteSaveFile() {
    const std::string path = m_strSavePath;
    m_strSavePath.clear();
    if (m_lastRead.silent) {
        Warn(Format(GetLangText(TEXT_SAVE_SILENT), m_lastRead.reached, m_lastRead.total), GetLangText(40546));
        return;
    }
    if (m_lastRead.failed > 0 || m_lastRead.stopped) {
        Warn(CountText(m_lastRead.failed, 40541, 40561), GetLangText(40546));
        return;
    }
    std::vector<ParameterRow> rows;
    for (int row = 0; row < m_List->rowCount(); ++row) {
        ParameterRow r;
        for (int c = 0; c < kColumns; ++c)
            r[c] = m_List->CellText(row, c);
        rows.push_back(std::move(r));
    }
    if (platform::WriteFileReplacing(path, FormatZelParameterFile(g_ZelDriverCode, g_DriverTypeName, rows)) !=
        platform::WholeFileWrite::Written)
        Warn(Format(GetLangText(40545), path), GetLangText(40546));
}

void CParameterManage::OnOpen() {
    if (m_work != WORK_NONE && m_work != WORK_READ)
        return;
    platform::FileDialogRequest request;
    request.owner = GetSafeHwnd();
    request.title = GetLangText(40537);
    request.filter = ZEL_PARAMETER_FILE_FILTER;
    const std::string path = ShowFileDialog(request);
    if (path.empty())
        return;
    std::string bytes;
    if (!ReadWholeFile(path, bytes, ZEL_PARAMETER_FILE_MAX_BYTES)) {
        Warn(Format(GetLangText(40543), path), GetLangText(40546));
        return;
    }
    ZelParameterFile file;
    // A value is checked against the range the database holds for its parameter, not against the
    // one its row carries.
    if (ParseZelParameterFile(bytes, file, KnownRanges()) != ZelFileParse::Ok) {
        Warn(Format(GetLangText(40544), path), GetLangText(40546));
        return;
    }
    const std::string type = file.driverType.value_or(GetLangText(40506));
    ListDrive owner{file.driverCode, type, true};
    if (g_ZelDriverCode != 0 && file.driverCode != g_ZelDriverCode) {
        if (MessageBoxExW(GetSafeHwnd(), Format(GetLangText(40507), g_DriverTypeName, type),
                          GetLangText(40510), MB_YESNO | MB_ICONEXCLAMATION, GetLangId()) != IDYES)
            return;                                                 // the list keeps what it had
        owner = ListDrive{g_ZelDriverCode, g_DriverTypeName, true}; // taken for the connected drive
    }
    // A read that ran meanwhile would write into the file's rows.
    if (m_work == WORK_READ)
        StopReadAll();
    NewFilling();
    m_listDrive = owner;
    m_List->setUpdatesEnabled(false);
    for (const ParameterRow& r : file.rows) {
        const int row = m_List->rowCount();
        m_List->insertRow(row);
        for (int c = 0; c < kColumns; ++c)
            m_List->setItem(row, c, new QTableWidgetItem(QString::fromStdString(r[c])));
    }
    // A value the file does not hold as a number within the parameter's range is not loaded: its
    // row is listed without a value and a download leaves the drive's value alone.
    for (const ZelBadValue& bad : file.badValues)
        SetRowUnread(static_cast<int>(bad.row));
    m_List->setUpdatesEnabled(true);
    if (!file.skippedLines.empty()) {
        std::vector<std::string> lines;
        for (int line : file.skippedLines)
            lines.push_back(Format(GetLangText(40566), line));
        Warn(CountText(static_cast<int>(file.skippedLines.size()), 40542, 40562,
                       ListedItems(lines, GetLangText(TEXT_MORE_ITEMS))),
             GetLangText(40546));
    }
    if (!file.badValues.empty()) {
        std::vector<std::string> lines;
        for (const ZelBadValue& bad : file.badValues)
            lines.push_back(Format(GetLangText(40566), bad.line) + ": " + bad.name + " (" + bad.text + ")");
        Warn(Format(GetLangText(40565), ListedItems(lines, GetLangText(TEXT_MORE_ITEMS))),
             GetLangText(40546));
    }
}

// ---- Layout ----

void CParameterManage::resizeEvent(QResizeEvent* e) {
    CDialogBase::resizeEvent(e);
    if (e->size().width() > 0 && e->size().height() > 0)
        LayoutControls();
}

void CParameterManage::LayoutControls() {
    QWidget *list = GetDlgItem(1011), *progress = GetDlgItem(1012), *combo = GetDlgItem(1036);
    if (!list || !progress || !combo)
        return;
    const QRect c = rect();
    list->setGeometry(list->x(), list->y(), std::max(c.right() + 1 - 5 - list->x(), 50),
                      std::max(c.bottom() + 1 - 20 - list->y(), 50));
    progress->setGeometry(list->x(), list->geometry().bottom() + 1 + 3, list->width(), 15);
    // The class list stays at the top right.
    combo->move(
        std::max(list->geometry().right() + 1 - combo->width(), GetDlgItem(1018)->geometry().right() + 8),
        combo->y());
}

} // namespace brellix
