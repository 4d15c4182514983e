/*
 * Runs the page that lists the drive's parameters, lets the user edit them, and moves them between
 * the table, files and the drive. Everything meets in g_ParameterTable: transfers and files fill
 * it, ShowParameters draws the list from it, and an edited cell goes to the drive and then back
 * into it. Clicks enter through OnCommand, posted messages through OnUserMessage. Long transfers
 * run through StartWork on a worker, report by WM_PROGRESS and end in OnWorkDone, which refreshes
 * the list and names what failed. Since a worker changes the table while it runs, the file and
 * transfer handlers test IsBusy first.
 */
#include "params/ParameterManage.h"

#include "app/MainWindow.h"
#include "app/lists/ListSupport.h"
#include "app/lists/ParaListCtrl.h"
#include "app/widgets/ButtonExt.h"
#include "app/widgets/ToolTipCtrl.h"
#include "core/AppMessages.h"
#include "core/Database.h"
#include "core/DriveRegisters.h"
#include "core/DriveState.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "core/ParameterTable.h"
#include "core/TextFormat.h"
#include "params/CommandWaits.h"
#include "params/IoFunctions.h"
#include "params/ParamAddress.h"
#include "params/ParameterCompare.h"
#include "params/ParameterFile.h"
#include "params/ParameterRestore.h"
#include "params/ParameterTransfer.h"
#include "params/ShowModifyParameter.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Time.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QProgressBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdio>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int ID_READ_FILE = 1019, ID_SAVE_FILE = 1020, ID_UPLOAD = 1021, ID_DOWNLOAD = 1022, ID_SAVE = 1023,
              ID_RESTORE = 1024, ID_HELP = 1025, ID_COMPARE = 1026, ID_HIDDEN = 1217, ID_CLASS_LIST = 1117,
              ID_PARAMETER_LIST = 1017, ID_PROGRESS = 1234;

constexpr int kMargin = 5;

// "%s" the parameters whose values the drive did not take in a download, a line each.
constexpr int TEXT_DOWNLOAD_NOT_TAKEN = 97105;
// A line of it: "%s = %s" a parameter and its value, "%s" and "%s" the drive's limits.
constexpr int TEXT_OUTSIDE_DRIVE_LIMITS = 97186;

// The text the transfers show when they end with an exception.
constexpr const char* kTransferErrorText = "Reading parameters process error!";

// The transparent click target in the page's top right corner.
class CClickTarget : public QAbstractButton {
public:
    // Without a focus policy a click here does not take the keyboard focus from the lists.
    explicit CClickTarget(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::NoFocus); }

protected:
    // Draws nothing, so what lies beneath shows through, while the button still takes its clicks.
    void paintEvent(QPaintEvent*) override {}
};

// True when the serial link to a drive is open and in use.
bool DriveConnected() {
    // The kind of connection is tested first, so the link is asked for a serial connection alone.
    return g_MultiConnect.m_ConnectType == CONNECT_RS232 && g_MultiConnect.m_pLink->GetConnectStatus() &&
           g_MultiConnect.m_pLink->GetCurrentUseMode() == USE_MODE_ONLINE;
}

// Here failedSteps holds block numbers, which ReportIncompleteUpload turns into address ranges.
// `stopped` is combined and not overwritten, because a restore brings an outcome that its drive
// command has already filled.
void TakeTransfer(WorkOutcome& outcome, const TransferOutcome& transfer) {
    outcome.failedSteps = transfer.failedBlocks;
    outcome.stopped = outcome.stopped || transfer.stopped;
}
// A download's outcome names the parameters whose values did not reach the drive.
void TakeDownload(WorkOutcome& outcome, const TransferOutcome& transfer) {
    // Here failedSteps holds parameter addresses and not blocks, so its meaning depends on the
    // kind of work; ReportIncompleteDownload reads it this way.
    outcome.failedSteps.assign(transfer.notWritten.begin(), transfer.notWritten.end());
    outcome.stopped = outcome.stopped || transfer.stopped;
}

// Parameters of a transfer block.
int BlockParameters(int block) {
    // Every block has 50 parameters except a last one that gets the rest. With a count of 512,
    // block 10 would end at 550, so it has 512 - 500 = 12. `block` must lie inside the table, or
    // the result turns negative.
    return 50 * (block + 1) > PARAMETER_COUNT ? PARAMETER_COUNT - 50 * block : 50;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The window

CParameterManage::CParameterManage() : CMyDialogEx(kPageId, 501, 291) {
    m_font.setFamily(QStringLiteral("MS Sans Serif"));
    m_font.setPixelSize(16);
    m_font.setWeight(QFont::Normal);
    m_font.setStyleHint(QFont::SansSerif);
}

CParameterManage::~CParameterManage() {
    // Work still under way ends here, before the page's parts go.
    StopWork();
}

// OnInitDialog fetches these controls by id with the class that is created here, so an entry and
// its Item call must change together.
std::vector<ControlDef> CParameterManage::ControlTable() {
    auto button = [](QWidget* parent) -> QWidget* { return new CButtonExt(parent); };
    return {
        {ID_READ_FILE, ControlKind::Custom, "", 2, 3, 23, 20, button},
        {ID_SAVE_FILE, ControlKind::Custom, "", 28, 3, 23, 20, button},
        {ID_UPLOAD, ControlKind::Custom, "", 54, 3, 23, 20, button},
        {ID_DOWNLOAD, ControlKind::Custom, "", 82, 3, 23, 20, button},
        {ID_COMPARE, ControlKind::Custom, "", 110, 3, 23, 20, button},
        {ID_SAVE, ControlKind::Custom, "", 138, 3, 23, 20, button},
        {ID_RESTORE, ControlKind::Custom, "", 167, 3, 23, 20, button},
        {ID_HELP, ControlKind::Custom, "", 194, 3, 23, 20, button},
        {ID_HIDDEN, ControlKind::Custom, "", 447, 3, 51, 20,
         [](QWidget* parent) -> QWidget* { return new CClickTarget(parent); }},
        {ID_CLASS_LIST, ControlKind::ListBox, "", 4, 26, 108, 253},
        {ID_PARAMETER_LIST, ControlKind::Custom, "", 116, 26, 382, 253,
         [](QWidget* parent) -> QWidget* { return new CParaListCtrl(parent); }},
        {ID_PROGRESS, ControlKind::Progress, "", 2, 282, 496, 6},
    };
}

BOOL CParameterManage::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(40549)));
    // The controls are fetched before anything else, because the steps below work through these
    // pointers and LayoutControls does nothing until they are set.
    m_ClassList = Item<QListWidget>(ID_CLASS_LIST);
    m_ParameterList = Item<CParaListCtrl>(ID_PARAMETER_LIST);
    m_Progress = Item<QProgressBar>(ID_PROGRESS);
    m_btnReadFile = Item<CButtonExt>(ID_READ_FILE);
    m_btnSaveFile = Item<CButtonExt>(ID_SAVE_FILE);
    m_btnUpload = Item<CButtonExt>(ID_UPLOAD);
    m_btnDownload = Item<CButtonExt>(ID_DOWNLOAD);
    m_btnCompare = Item<CButtonExt>(ID_COMPARE);
    m_btnSave = Item<CButtonExt>(ID_SAVE);
    m_btnRestore = Item<CButtonExt>(ID_RESTORE);
    m_btnHelp = Item<CButtonExt>(ID_HELP);
    m_Progress->setTextVisible(false);
    // One step for each transfer block to begin with; every progress message brings its own range
    // later.
    m_Progress->setRange(0, PARAMETER_BLOCKS);
    m_Progress->setValue(0);

    LoadClassList();
    InitListColumns();
    LoadButtonPictures();
    InitToolTips();
    PlaceOnPageArea();

    connect(m_ParameterList, &QTableWidget::itemSelectionChanged, this, [this] {
        PostMessage(GetSafeHwnd(), platform::gui::WM_NCLBUTTONDOWN, platform::gui::HTCAPTION, 0);
    });
    connect(m_ParameterList, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { OnDblclkParameterList(row); });
    // The page opens with the drive's values; without a drive it shows what the table holds (an
    // upload would read nothing and say so at every opening).
    if (DriveConnected()) {
        // The list stays empty until the upload ends and OnWorkDone fills it. OnUpload also
        // rebuilds the input and output lists, which the other branch has to do itself.
        OnUpload();
    } else {
        RebuildIoLists();
        ShowParameters(kFirstAddress, kLastAddress);
    }
    return TRUE;
}

void CParameterManage::LoadClassList() {
    m_ClassList->setFont(m_font);
    // Holds back the list's signals until the function returns, so neither the refilling nor the
    // reset of the current row looks like a choice by the user.
    const QSignalBlocker quiet(m_ClassList);
    m_ClassList->clear();
    m_nClassIndex = -1;
    // Declared outside the try block so that the error box can say how many rows were read before
    // the failure. Rows of other series count too.
    int rows = 0;
    try {
        // A table name cannot be a bound parameter, so it goes into the statement text by way of
        // CheckedTable.
        const std::string table = g_Ado.CheckedTable("ParameterClassTable" + GetLangTableSuffix());
        CADORecordset& rs =
            g_Ado.OpenRecordset("Select ClassName, SupportSeries From " + table + " Order By ShowOrder Asc");
        if (!g_Ado.IsOpenSet()) {
            Box(GetLangText(39000), GetLangText(39001), MB_ICONWARNING);
            return;
        }
        const std::string series = GetSeriesName();
        while (!rs.IsEOF()) {
            // A class is listed when the series name occurs anywhere in its SupportSeries text, so
            // one row can serve several series.
            if (VariantToString(rs.Collect("SupportSeries")).find(series) != std::string::npos) {
                // Names wider than the list show whole in their tooltips.
                const QString name = QString::fromStdString(VariantToString(rs.Collect("ClassName")));
                m_ClassList->addItem(name);
                m_ClassList->item(m_ClassList->count() - 1)->setToolTip(name);
            }
            ++rows;
            rs.MoveNext();
        }
        rs.Close();
    } catch (const CDbError& e) {
        Box(FormatConnectError(e.Description()) + Format(GetLangText(39002), rows), GetLangText(39003),
            MB_ICONWARNING);
    }
    // No class is selected after loading, in step with m_nClassIndex at -1.
    m_ClassList->setCurrentRow(-1);
}

// `begin` and `end` are set by a matching row alone. After an error, or without a row for the
// series, they keep what the caller put in.
void CParameterManage::QueryClassRange(const std::string& className, std::uint16_t& begin,
                                       std::uint16_t& end) {
    const std::string tableName = "ParameterClassTable" + GetLangTableSuffix();
    try {
        const std::string table = g_Ado.CheckedTable(tableName);
        // The class name is user-visible text from the database and is bound to the '?', so quotes
        // in it cannot break the statement.
        CADORecordset& rs = g_Ado.OpenRecordset("Select BeginAddress, EndAddress, SupportSeries From " +
                                                    table + " Where ClassName = ?",
                                                {className});
        if (!g_Ado.IsOpenSet()) {
            Box(GetLangText(39000), GetLangText(39001), MB_ICONWARNING);
            return;
        }
        const std::string series = GetSeriesName();
        while (!rs.IsEOF()) {
            // A later row of the series overrides an earlier one.
            if (VariantToString(rs.Collect("SupportSeries")).find(series) != std::string::npos) {
                begin = static_cast<std::uint16_t>(
                    ReadDecimalPrefix(VariantToString(rs.Collect("BeginAddress"))));
                end =
                    static_cast<std::uint16_t>(ReadDecimalPrefix(VariantToString(rs.Collect("EndAddress"))));
            }
            rs.MoveNext();
        }
        rs.Close();
    } catch (const CDbError& e) {
        Box(FormatConnectError(e.Description()), Format(GetLangText(39005), tableName), MB_ICONWARNING);
    }
}

void CParameterManage::InitListColumns() {
    CParaListCtrl* list = m_ParameterList;
    list->setFont(m_font);
    list->setShowGrid(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The number of widths sets the number of columns. Their order is that of the texts in
    // ShowParameters and of the headings, whose ids run on from 40511, so a new column has to be
    // added in all three places.
    const int widths[] = {0, 60, 150, 80, 60, 80, 60, 60, 160};
    list->setColumnCount(static_cast<int>(std::size(widths)));
    QStringList headers;
    for (int c = 0; c < list->columnCount(); ++c)
        headers << QString::fromStdString(GetLangText(40511 + c));
    list->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < list->columnCount(); ++c)
        list->setColumnWidth(c, widths[c]);
    // The address stays in its cell though the user does not see it: edits and double clicks find
    // their parameter through it.
    list->setColumnHidden(CParaListCtrl::kAddressColumn, true);
    // The last column takes whatever room is left, so its own width above does not hold.
    list->horizontalHeader()->setStretchLastSection(true);
}

void CParameterManage::LoadButtonPictures() {
    const std::pair<CButtonExt*, const char*> pictures[] = {
        {m_btnReadFile, "ReadFile"}, {m_btnSaveFile, "SaveAs"}, {m_btnUpload, "Upload"},
        {m_btnDownload, "Download"}, {m_btnSave, "Save"},       {m_btnCompare, "Compare"},
        {m_btnRestore, "Reset"},     {m_btnHelp, "Help"}};
    for (const auto& [button, name] : pictures)
        SetButtonPictures(button, name);
}

void CParameterManage::InitToolTips() {
    m_ToolTip = std::make_unique<CToolTipCtrl>();
    const std::pair<CButtonExt*, int> tips[] = {
        {m_btnReadFile, 40531}, {m_btnSaveFile, 43912}, {m_btnUpload, 40539},  {m_btnDownload, 40540},
        {m_btnSave, 40542},     {m_btnCompare, 40541},  {m_btnRestore, 40528}, {m_btnHelp, 39033}};
    for (const auto& [button, text] : tips)
        m_ToolTip->AddTool(button, GetLangText(text));
    m_ToolTip->SetDelayTime(200);
    m_ToolTip->SetTipBkColor(0xFFFFFF);
    m_ToolTip->SetTipTextColor(0x000000);
    m_ToolTip->Activate(true);
}

void CParameterManage::resizeEvent(QResizeEvent* e) {
    CMyDialogEx::resizeEvent(e);
    LayoutControls();
}

void CParameterManage::LayoutControls() {
    QWidget* hidden = GetDlgItem(ID_HIDDEN);
    // A resize can arrive before OnInitDialog has fetched the controls; there is nothing to place
    // then.
    if (!m_Progress || !m_ClassList || !m_ParameterList || !hidden)
        return;
    const QRect client = rect();
    const int h = m_Progress->height();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With a page 300 high
    // and a bar of 6, the bar starts at 289 and leaves 5 free below it, and the lists end at 284.
    // The bar is placed first because the lists take their end from it.
    m_Progress->setGeometry(kMargin, client.bottom() + 1 - kMargin - h, client.width() - 2 * kMargin, h);
    const int bottom = m_Progress->y() - kMargin; // the lists end here
    const QRect classes = m_ClassList->geometry();
    // The list keeps its width and its top; the lower bound of 0 avoids a negative height on a
    // very small page.
    m_ClassList->setGeometry(kMargin, classes.y(), classes.width(), std::max(0, bottom - classes.y()));
    // Taken after the class list was placed, so the parameter list begins one margin to its right
    // and gets the remaining width.
    const int left = m_ClassList->geometry().right() + 1 + kMargin;
    m_ParameterList->setGeometry(left, classes.y(), std::max(0, client.width() - kMargin - left),
                                 std::max(0, bottom - classes.y()));
    hidden->move(client.width() - 2 - hidden->width(), hidden->y());
    update();
}

// ---------------------------------------------------------------------------------------------
// Commands and messages

void CParameterManage::OnCommand(int id, int code) {
    // The class list is dealt with apart, because it reports a changed selection and not a click.
    // Its other codes end here.
    if (id == ID_CLASS_LIST) {
        if (code == platform::gui::CBN_SELCHANGE)
            OnSelchangeClassList();
        return;
    }
    // Ends every other notification that is not a click; these do not reach the base class either.
    if (code != platform::gui::BN_CLICKED)
        return;
    switch (id) {
    case ID_READ_FILE:
        OnReadFile();
        break;
    case ID_SAVE_FILE:
        OnSaveFile();
        break;
    case ID_UPLOAD:
        OnUpload();
        break;
    case ID_DOWNLOAD:
        OnDownload();
        break;
    case ID_SAVE:
        OnSave();
        break;
    case ID_RESTORE:
        OnRestore();
        break;
    case ID_COMPARE:
        OnCompare();
        break;
    case ID_HIDDEN:
        OnClickHiddenStatic();
        break;
    case ID_HELP:
        break; // the help button has no action
    default:
        CMyDialogEx::OnCommand(id, code);
        break;
    }
}

// Messages that other parts post to the page arrive here, among them the progress of the transfers
// and the request to start a download; the rest goes to the base class.
LRESULT CParameterManage::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PROGRESS:
        return OnProgress(wParam, lParam);
    case WM_LIST_CELL_EDITED:
        return OnListCellEdited(static_cast<int>(wParam));
    case WM_START_DOWNLOAD:
        return OnStartDownload();
    case platform::gui::WM_SYSCOMMAND:
        OnSysCommand(wParam);
        return 0;
    default:
        return CMyDialogEx::OnUserMessage(msg, wParam, lParam);
    }
}

bool CParameterManage::PreTranslateKey(const QKeyEvent& key) {
    // Ctrl+Alt+D in any control of the page enters hidden mode; the key goes on as it came.
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::AltModifier;
    // Only the two modifiers are compared, so Shift held as well does not matter. The list is not
    // refilled here: hidden parameters appear the next time ShowParameters runs.
    if (key.key() == Qt::Key_D && (key.modifiers() & both) == both)
        g_HiddenParameterMode = -1;
    return false;
}

LRESULT CParameterManage::OnProgress(WPARAM position, LPARAM range) {
    // The range is set before the value, because QProgressBar ignores a value outside its current
    // range.
    m_Progress->setRange(0, static_cast<int>(range));
    m_Progress->setValue(static_cast<int>(position));
    return 0;
}

void CParameterManage::OnSysCommand(WPARAM command) {
    // The low four bits of a system command are used by Windows itself and must be masked off
    // before the comparison: 0xF032 counts as 0xF030.
    if ((command & 0xFFF0) == platform::gui::SC_MAXIMIZE)
        PostMessage(OwnerWindow(), WM_PAGE_SYSCOMMAND, reinterpret_cast<WPARAM>(GetSafeHwnd()),
                    static_cast<LPARAM>(command & 0xFFF0));
}

void CParameterManage::OnClickHiddenStatic() {
    // The clicks add up however far apart they are. The count is not set back here, so each click
    // after the fifth sets the mode again.
    if (++m_nHiddenClicks >= 5)
        g_HiddenParameterMode = -1;
}

// ---------------------------------------------------------------------------------------------
// The lists

void CParameterManage::OnSelchangeClassList() {
    m_nClassIndex = m_ClassList->currentRow();
    PostMessage(GetSafeHwnd(), platform::gui::WM_NCLBUTTONDOWN, platform::gui::HTCAPTION, 0);
    // Without a selected row there is no item to ask for its name, and the parameter list stays as
    // it is.
    if (m_nClassIndex < 0)
        return;
    // When no row matches, the range stays 0 to 0. ShowParameters then starts at address 1, beyond
    // the end, and leaves an empty list.
    std::uint16_t begin = 0, end = 0;
    QueryClassRange(m_ClassList->item(m_nClassIndex)->text().toStdString(), begin, end);
    ShowParameters(begin, end);
}

std::string CParameterManage::ValueText(unsigned address, int value) const {
    char text[16];
    if (g_ParameterTable.IsHex(address))
        std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    else
        std::snprintf(text, sizeof text, "%d", value);
    return text;
}

void CParameterManage::ShowParameters(std::uint16_t begin, std::uint16_t end) {
    // A range beyond the table leaves the rows as they are. This return must stay ahead of the
    // switch that turns updates off, or the list would no longer repaint.
    if (begin > kLastAddress || end > kLastAddress)
        return;
    CParaListCtrl* list = m_ParameterList;
    list->setUpdatesEnabled(false);
    list->setRowCount(0);
    // Kept in step with the rows: OnListCellEdited takes from here the value to go back to when an
    // edit fails.
    m_shownValues.clear();
    const bool hiddenMode = g_HiddenParameterMode.load() == -1;
    // Parameters have odd addresses. Setting the lowest bit turns a start of 100 into 101 and
    // leaves 101 alone; steps of 2 then stay on odd addresses.
    for (unsigned a = begin | 1u; a <= end; a += 2) {
        const CParameterRecord* r = g_ParameterTable.RecordOf(a);
        if (!r || r->Name.empty())
            continue;
        // A parameter without the visible attribute is listed in hidden mode alone.
        if (!(r->Attribute.Get() & PARA_ATTR_VISIBLE) && !hiddenMode)
            continue;
        // Read once, so that the cell and m_shownValues hold the same number even if the record
        // changes in between.
        const int value = r->Value;
        const std::string texts[] = {std::to_string(a),
                                     r->PageNumber,
                                     r->Name,
                                     ValueText(a, value),
                                     ValueText(a, r->MinValue),
                                     ValueText(a, r->MaxValue),
                                     ValueText(a, r->DefaultValue),
                                     r->Units,
                                     r->Remark};
        const int row = list->rowCount();
        list->insertRow(row);
        // The table widget takes ownership of the items and deletes them when the rows are
        // removed.
        for (int c = 0; c < static_cast<int>(std::size(texts)); ++c)
            list->setItem(row, c, new QTableWidgetItem(QString::fromStdString(texts[c])));
        m_shownValues[a] = value;
    }
    list->setUpdatesEnabled(true);
}

// Sends an edited cell to the drive, reads the parameter back and then brings record, shown value
// and cell to the same number. What the user typed is not kept for its own sake: the cell ends
// with the value that can best be vouched for.
LRESULT CParameterManage::OnListCellEdited(int row) {
    CParaListCtrl* list = m_ParameterList;
    if (row < 0 || row >= list->rowCount())
        return 0;
    const auto address = static_cast<std::uint16_t>(ReadDecimalPrefix(CellText(list, row, 0)));
    CParameterRecord* record = g_ParameterTable.RecordOf(address);
    if (!record)
        return 0;
    const std::string text = CellText(list, row, CParaListCtrl::kValueColumn);
    // The text is read in the same base ValueText writes it: for a hexadecimal parameter "10"
    // means 16.
    const int value = g_ParameterTable.IsHex(address) ? HexToInt(text) : ReadDecimalPrefix(text);

    // Whether the write and the read-back went through is told by the link, not by the values,
    // which may be -1 like a failure; the read-back shows what the drive holds now.
    int echoed = 0, read = 0;
    const bool written =
        g_MultiConnect.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, address, value, echoed);
    // Blocks the calling thread, so the page does not react during this pause.
    Sleep(40);
    const bool readBack = g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, address, read);

    // The read-back counts first, then the value that was sent, then the old one. If 50 is typed
    // and the drive answers 40, the cell shows 40; if that answer fails after a good write, it
    // shows 50.
    int shown;
    if (readBack) {
        shown = read;
    } else if (written) {
        shown = value;
    } else {
        // Neither: the parameter keeps the value it showed before the edit.
        auto before = m_shownValues.find(address);
        shown = before != m_shownValues.end() ? before->second : record->Value.Get();
    }
    record->Value = shown;
    // When neither went through, the old value is put back and nothing new is known, so the flag
    // stays as it was.
    if (readBack || written)
        record->ValueKnown = 1;
    // Follows the write and not the read-back: the drive took a value even if it could not be read
    // again.
    if (written)
        record->Modified = 1;
    // The next edit of this cell that fails falls back to this value.
    m_shownValues[address] = shown;
    SetCellText(list, row, CParaListCtrl::kValueColumn, ValueText(address, shown));
    list->viewport()->update();
    // Comes last, so the cell already shows its final value while the box is open. The box quotes
    // the text as it was typed.
    if (!written)
        Box(Format(GetLangText(39112), record->PageNumber, record->Name, text), GetLangText(40514),
            MB_ICONWARNING);
    return 0;
}

void CParameterManage::OnDblclkParameterList(int row) {
    const std::string address = CellText(m_ParameterList, row, CParaListCtrl::kAddressColumn);
    // Addresses are compared as text, so the entries of m_IoAddressList must be plain decimal like
    // the cells that ShowParameters writes.
    if (std::find(m_IoAddressList.begin(), m_IoAddressList.end(), address) != m_IoAddressList.end())
        PostMessage(OwnerWindow(), WM_OPEN_IO_SETTING, 0, 0);
}

void CParameterManage::RebuildIoLists() {
    // The function parameters of the digital pins, inputs then outputs.
    m_IoAddressList.clear();
    // Both lists are cleared together, because they are filled as pairs of address and label,
    // first by the inputs and then by the outputs.
    m_IoLabelList.clear();
    GetInputPinList(m_IoAddressList, m_IoLabelList, g_DriveType);
    GetOutputPinList(m_IoAddressList, m_IoLabelList, g_DriveType);
}

// ---------------------------------------------------------------------------------------------
// Files and compare

void CParameterManage::OnReadFile() {
    // The worker writes the table while it runs: a file read now would be mixed into it.
    if (IsBusy())
        return BusyBox();
    // True also after a file that was taken up to a bad line, so the list shows what came in. It
    // then covers all addresses, whatever class is selected.
    if (ReadParameterFileWithDialog(GetSafeHwnd(), g_ParameterTable))
        ShowParameters(kFirstAddress, kLastAddress);
}

void CParameterManage::OnSaveFile() {
    // A transfer under way leaves the table half old, half new.
    if (IsBusy())
        return BusyBox();
    // The result is not needed: a failed write has already shown its box, and saving changes
    // nothing on the page.
    SaveParameterFileWithDialog(GetSafeHwnd(), g_ParameterTable);
}

void CParameterManage::OnCompare() {
    CParameterCompare dialog(this);
    dialog.DoModal();
}

// ---------------------------------------------------------------------------------------------
// Transfers

bool CParameterManage::IsBusy() const {
    // An open restore dialog counts as busy although no work runs yet, so a request that arrives
    // meanwhile cannot start a transfer.
    return IsWorking() || m_bRestoreOpen;
}

void CParameterManage::OnUpload() {
    if (IsBusy()) {
        BusyBox();
    } else {
        // An upload only reads: closing the page stops it between two blocks.
        const HWND page = GetSafeHwnd();
        m_Progress->setValue(0);
        // The work holds a copy of the page's handle and not `this`, so the worker does not touch
        // the page's members; its outcome comes back through OnWorkDone.
        StartWork(
            static_cast<int>(ParameterWork::Upload),
            [page](const std::atomic<bool>& stop) {
                WorkOutcome outcome;
                TakeTransfer(outcome, UploadParameterValues(g_ParameterTable, page, &stop));
                return outcome;
            },
            BusyClose::Stop);
    }
    // Runs as soon as the work is started, and also when the page was busy; it does not wait for
    // the uploaded values.
    RebuildIoLists();
}

// Nothing is sent from here. The transfer begins in OnStartDownload, when WM_START_DOWNLOAD
// reaches the page.
void CParameterManage::OnDownload() {
    CShowModifyParameter dialog(this);
    dialog.DoModal();
}

LRESULT CParameterManage::OnStartDownload() {
    // Tested here and not when the dialog opens, because this message is what starts the work and
    // other work may have begun by then.
    if (IsBusy()) {
        BusyBox();
        return 0;
    }
    // A download, a save and a restore change the drive: they run to their end.
    const HWND page = GetSafeHwnd();
    m_Progress->setValue(0);
    StartWork(
        static_cast<int>(ParameterWork::Download),
        [page](const std::atomic<bool>& stop) {
            WorkOutcome outcome;
            TakeDownload(outcome, DownloadParameterValues(g_ParameterTable, page, &stop));
            return outcome;
        },
        BusyClose::Refuse);
    return 0;
}

void CParameterManage::OnSave() {
    if (IsBusy())
        return BusyBox();
    // The status poll rests while the drive writes its EEPROM.
    const HWND page = GetSafeHwnd();
    // Copied on this thread, so the worker does not read the member while it runs.
    const int settle = m_nSaveSettleMs;
    m_Progress->setValue(0);
    StartWork(
        static_cast<int>(ParameterWork::Save),
        [page, settle](const std::atomic<bool>& stop) {
            return RunDriveCommand(page, CMD_SAVE_PARAMETERS, settle, stop);
        },
        BusyClose::Refuse, true);
}

void CParameterManage::OnRestore() {
    if (IsBusy())
        return BusyBox();
    std::uint16_t code = 0;
    bool closing = false;
    {
        // Held past the dialog's end, so that a close that came meanwhile is still seen here.
        const platform::gui::ModalLoopScope loop(this);
        // Makes IsBusy true while the dialog is open and messages are still being handled.
        m_bRestoreOpen = true;
        CParameterRestore dialog(this);
        dialog.DoModal();
        m_bRestoreOpen = false;
        // The dialog and the loop scope both end at the closing brace, so the code and the waiting
        // close are read before it.
        code = dialog.Code();
        closing = CloseWaiting();
    }
    // A code of 0 means there is no command to send. A page that is about to close starts no work,
    // which would otherwise hold up its closing.
    if (code != 0 && !closing)
        StartRestore(code);
}

void CParameterManage::StartRestore(std::uint16_t code) {
    const HWND page = GetSafeHwnd();
    const int settle = m_nRestoreSettleMs;
    m_Progress->setValue(0);
    StartWork(
        static_cast<int>(ParameterWork::Restore),
        [page, code, settle](const std::atomic<bool>& stop) {
            // commandDone keeps the result of the command itself, while the upload adds its failed
            // blocks to the same outcome. OnWorkDone can so tell a failed restore from a good one
            // whose values were not all read again.
            WorkOutcome outcome = RunDriveCommand(page, code, settle, stop);
            // The drive's values changed: they are read again, as by the upload button.
            if (outcome.commandDone)
                TakeTransfer(outcome, UploadParameterValues(g_ParameterTable, page, &stop));
            return outcome;
        },
        BusyClose::Refuse);
}

void CParameterManage::OnWorkDone(int kind, const WorkOutcome& outcome) {
    const auto work = static_cast<ParameterWork>(kind);
    // Stopped work ends without a box and without a refresh, and this is tested before an error
    // is.
    if (outcome.stopped)
        return;
    if (outcome.error) {
        Box(kTransferErrorText, "", MB_ICONWARNING);
        return;
    }
    switch (work) {
    case ParameterWork::Upload:
        // The list is refilled before the report, so the values that did arrive are visible behind
        // the box. Blocks that failed show what the table holds for them.
        ShowParameters(kFirstAddress, kLastAddress);
        if (!outcome.Complete())
            ReportIncompleteUpload(outcome);
        break;
    case ParameterWork::Download:
        // The rows stay and are just repainted; the cell texts are not rebuilt after a download.
        m_ParameterList->viewport()->update(); // the modified colours
        if (!outcome.Complete())
            ReportIncompleteDownload(outcome);
        break;
    case ParameterWork::Save:
        if (outcome.commandDone)
            Box(GetLangText(40524), "", MB_OK);
        else
            Box(GetLangText(40525), "", MB_ICONWARNING);
        break;
    case ParameterWork::Restore:
        // Without the command the values were not read again, so the list stays and there are no
        // failed blocks to report.
        if (!outcome.commandDone) {
            Box(GetLangText(40530), GetLangText(40528), MB_ICONWARNING);
            break;
        }
        ShowParameters(kFirstAddress, kLastAddress);
        if (!outcome.Complete())
            ReportIncompleteUpload(outcome);
        break;
    case ParameterWork::None:
        break;
    }
}

void CParameterManage::ReportIncompleteUpload(const WorkOutcome& outcome) {
    std::string ranges;
    for (int block : outcome.failedSteps) {
        // 50 parameters at odd addresses span 100 addresses. Block 2 begins at 201 and ends at 201
        // + 2 * 49 = 299; a shorter last block ends earlier.
        const unsigned first = 100u * static_cast<unsigned>(block) + 1;
        const unsigned last = first + 2u * static_cast<unsigned>(BlockParameters(block) - 1);
        ranges += "\n  " + ParamLabel(first) + " .. " + ParamLabel(last);
    }
    Box(Format(GetLangText(97104), outcome.failedSteps.size(), PARAMETER_BLOCKS, ranges), GetLangText(40539),
        MB_ICONWARNING);
}

void CParameterManage::ReportIncompleteDownload(const WorkOutcome& outcome) {
    // Consecutive parameters the drive did not take as one range; a value outside the drive's
    // limits on a line of its own, with the value and the limits.
    std::string lines;
    const std::vector<int>& addresses = outcome.failedSteps;
    // Each round handles either one value outside the limits or one run, and moves k on by at
    // least 1.
    for (std::size_t k = 0; k < addresses.size();) {
        const auto first = static_cast<unsigned>(addresses[k]);
        const CParameterRecord* r = g_ParameterTable.RecordOf(first);
        // Judged by the value and limits the table holds now, at the time of the report.
        if (r && OutsideDriveLimits(*r, r->Value.Get())) {
            lines += "\n  " + Format(GetLangText(TEXT_OUTSIDE_DRIVE_LIMITS), ParamLabel(first),
                                     ValueText(first, r->Value), ValueText(first, r->MinValue),
                                     ValueText(first, r->MaxValue));
            ++k;
            continue;
        }
        std::size_t end = k + 1;
        // A run goes on while each address is 2 above the one before. 5, 7, 9, 13 gives the range
        // 5 to 9 and then 13 alone. Addresses out of order would still all be listed, in more
        // lines.
        while (end < addresses.size() && static_cast<unsigned>(addresses[end]) == first + 2 * (end - k)) {
            const CParameterRecord* q = g_ParameterTable.RecordOf(static_cast<unsigned>(addresses[end]));
            // Ends the run before this parameter, so that the next round gives it a line of its
            // own with its limits.
            if (q && OutsideDriveLimits(*q, q->Value.Get()))
                break;
            ++end;
        }
        const auto last = static_cast<unsigned>(addresses[end - 1]);
        // A run of one parameter is named once, without a range.
        lines += "\n  " + ParamLabel(first) + (last != first ? " .. " + ParamLabel(last) : "");
        k = end;
    }
    Box(Format(GetLangText(TEXT_DOWNLOAD_NOT_TAKEN), lines), GetLangText(40540), MB_ICONWARNING);
}
