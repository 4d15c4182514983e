/*
 * Runs the object dictionary page: m_Table holds the objects loaded from the database, and the
 * list, the files and the drive transfers work on it. StartWork runs a transfer on a worker, whose
 * reads come back through m_queue; OnProgress and OnWorkDone put them into the table on the page's
 * thread. On opening, the objects are loaded first, then a data upload starts, and OnWorkDone
 * follows it with a value upload if the feature flags allow one. Ticked rows feed m_WatchKeys, and
 * a timer either rebuilds the watch list when the ticks change or polls its values. Column 1
 * carries the address by which a row finds its record.
 */
#include "objdict/ObjectDictionary.h"

#include "app/DriveIdentity.h"
#include "app/lists/DicListCtrl.h"
#include "app/lists/ListSupport.h"
#include "app/widgets/ButtonExt.h"
#include "core/AppMessages.h"
#include "core/DriveState.h"
#include "core/DriveWaits.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "core/TextFormat.h"
#include "objdict/ObjDicTransfer.h"
#include "objdict/ObjDictionaryDialogs.h"
#include "params/CommandWaits.h"
#include "params/ParameterFile.h"
#include "platform/Dialogs.h"
#include "platform/Time.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr const char* kDataUploadErrorText = "UploadObjectDataFromDriverThread Error!";
constexpr const char* kDownloadErrorText = "DownloadObjectValToDriverThread Error!";
constexpr int TEXT_BEYOND_LIMITS = 97203;
constexpr int kColumns = 13;
// LayoutControls counts the watch list's height with a literal 18 per row, so the two must change
// together.
constexpr int kRowHeight = 18;
// Width 0 hides column 1, the address. Its text is still filled in, because edits, refreshes and
// the watch list read it back to find the record.
constexpr int kColumnWidths[kColumns] = {60, 0, 60, 60, 100, 70, 200, 120, 130, 70, 60, 60, 200};
constexpr int kColumnTexts[kColumns] = {43904, 43000, 43905, 43906, 43907, 43908, 39020,
                                        40514, 43910, 43909, 40518, 43911, 40519};

// True when the serial link to a drive is open.
bool LinkOpen() {
    // m_pLink is used only once the connection type has been found to be CONNECT_RS232.
    return g_MultiConnect.m_ConnectType == CONNECT_RS232 && g_MultiConnect.m_pLink->GetConnectStatus();
}

} // namespace

// The queue is shared because the running work holds its own reference to it.
CObjectDictionary::CObjectDictionary()
    : CMyDialogEx(kPageId, 600, 310), m_queue(std::make_shared<OdReadQueue>()) {
    m_Table.Allocate(OD_TABLE_SLOTS);
}

CObjectDictionary::~CObjectDictionary() {
    // Work still under way ends here, before the table and the lists go.
    StopWork();
}

std::vector<ControlDef> CObjectDictionary::ControlTable() {
    auto button = [](QWidget* parent) -> QWidget* { return new CButtonExt(parent); };
    std::vector<ControlDef> c = {
        {ID_READ_FILE, ControlKind::Custom, "", 2, 3, 23, 20, button},
        {ID_SAVE_AS, ControlKind::Custom, "", 28, 3, 23, 20, button},
        {ID_UPLOAD, ControlKind::Custom, "", 54, 3, 23, 20, button},
        {ID_DOWNLOAD, ControlKind::Custom, "", 80, 3, 23, 20, button},
        {ID_SAVE, ControlKind::Custom, "", 106, 3, 23, 20, button},
        {ID_RESTORE, ControlKind::Custom, "", 132, 3, 23, 20, button},
        {1353, ControlKind::Static, "", 162, 8, 54, 10},
        {ID_SEARCH_EDIT, ControlKind::Edit, "", 218, 6, 34, 13},
        {1354, ControlKind::Static, "", 256, 8, 64, 10},
        {ID_SUB_COMBO, ControlKind::ComboBox, "", 322, 6, 34, 120},
        {ID_SEARCH, ControlKind::PushButton, "", 360, 5, 36, 15},
        {ID_SHOW_ALL, ControlKind::PushButton, "", 400, 5, 40, 15},
        {1359, ControlKind::Static, "", 446, 8, 34, 10},
        {ID_DISPLAY, ControlKind::ComboBox, "", 480, 6, 50, 80},
        {1355, ControlKind::Static, "", 162, 27, 48, 10},
        {ID_FILTER_OBJECT, ControlKind::ComboBox, "", 210, 25, 56, 80},
        {1356, ControlKind::Static, "", 270, 27, 44, 10},
        {ID_FILTER_DATA, ControlKind::ComboBox, "", 314, 25, 66, 120},
        {1357, ControlKind::Static, "", 384, 27, 34, 10},
        {ID_FILTER_ACCESS, ControlKind::ComboBox, "", 418, 25, 40, 80},
        {1358, ControlKind::Static, "", 462, 27, 56, 10},
        {ID_FILTER_PDO, ControlKind::ComboBox, "", 518, 25, 62, 80},
        {ID_TREE, ControlKind::TreeView, "", 3, 42, 120, 246},
        {ID_LIST, ControlKind::Custom, "", 126, 42, 470, 246,
         [](QWidget* parent) -> QWidget* { return new CDicListCtrl(parent); }},
        {ID_WATCH, ControlKind::ListView, "", 126, 230, 470, 58},
        {ID_PROGRESS_LABEL, ControlKind::Static, "", 3, 294, 30, 10},
        {ID_PROGRESS, ControlKind::Progress, "", 34, 295, 120, 8},
        {ID_ESM_LABEL, ControlKind::Static, "ESM:", 162, 294, 22, 10},
        {ID_ESM, ControlKind::Static, "", 184, 294, 60, 10},
        {ID_PDS_LABEL, ControlKind::Static, "PDS:", 248, 294, 22, 10},
        {ID_PDS, ControlKind::Static, "", 270, 294, 110, 10},
        {ID_DRIVE_STATE, ControlKind::Static, "", 386, 294, 160, 10},
    };
    return c;
}

BOOL CObjectDictionary::OnInitDialog() {
    m_List = Item<CDicListCtrl>(ID_LIST);
    m_Tree = Item<QTreeWidget>(ID_TREE);
    m_Watch = Item<QTableWidget>(ID_WATCH);
    m_Progress = Item<QProgressBar>(ID_PROGRESS);
    // The six button ids must be consecutive from ID_READ_FILE and in the order of the pictures
    // below: i = 2 has to be the upload button, which gets "Upload".
    for (int i = 0; i < 6; ++i)
        m_btn[i] = Item<CButtonExt>(ID_READ_FILE + i);

    setWindowTitle(QString::fromStdString(GetLangText(43980)));
    SetDlgItemText(ID_SEARCH, GetLangText(39032));
    SetDlgItemText(ID_SHOW_ALL, GetLangText(43981));
    const std::pair<int, int> labels[] = {{1353, 43958}, {1354, 43959}, {1359, 43982}, {1355, 43908},
                                          {1356, 43907}, {1357, 43909}, {1358, 43911}};
    for (auto [id, text] : labels)
        SetDlgItemText(id, GetLangText(text));
    SetDlgItemText(ID_SEARCH_EDIT, "2001");
    QComboBox* sub = Item<QComboBox>(ID_SUB_COMBO);
    sub->addItem(QStringLiteral("ALL"));
    // "ALL" takes position 0, so sub-index 0 sits at position 1 and 32 at position 33. The search
    // therefore uses the entry's text, not its position.
    for (int i = 0; i <= 32; ++i)
        sub->addItem(QString::number(i));
    sub->setCurrentIndex(0);

    BuildTree();
    const char* const pictures[6] = {"ReadFile", "SaveAs", "Upload", "Download", "Save", "Reset"};
    for (int i = 0; i < 6; ++i)
        SetButtonPictures(m_btn[i], pictures[i]);
    InitListColumns(m_List, true);
    InitListColumns(m_Watch, false);
    // The filters and the display box must be filled before LoadAndFill, since filling the list
    // reads their texts to choose and format the rows.
    InitFilters();
    OpenDatabase();
    LoadAndFill();

    // This comes after the objects are loaded, because the reads are put into table records that
    // the database rows have set up.
    StartDataUpload();
    ShowTitle();
    // The page starts with nothing watched. The first timer tick whose signature differs from 0
    // builds the watch list.
    m_WatchKeys.clear();
    m_CheckSignature = 0;
    SetTimer(TIMER_OD_WATCH, kWatchMs);
    LayoutControls();
    PlaceOnPageArea();
    return TRUE;
}

void CObjectDictionary::OnCommand(int id, int code) {
    using platform::gui::BN_CLICKED;
    using platform::gui::CBN_SELCHANGE;
    if (code == BN_CLICKED) {
        switch (id) {
        case ID_READ_FILE:
            return OnReadFile();
        case ID_SAVE_AS:
            return OnSaveAs();
        case ID_UPLOAD:
            return OnUpload();
        case ID_DOWNLOAD:
            return OnDownload();
        case ID_SAVE:
            return OnSave();
        case ID_RESTORE:
            return OnRestore();
        case ID_SEARCH:
            return OnSearch();
        case ID_SHOW_ALL:
            return OnShowAll();
        default:
            break;
        }
    } else if (code == CBN_SELCHANGE) {
        // A new number format changes just the texts of the rows shown, so the rows and their
        // ticks stay as they are.
        if (id == ID_DISPLAY)
            return RefreshValueColumns();
        // The test covers the four filter boxes as one range, so their ids must stay together,
        // with ID_FILTER_OBJECT the lowest and ID_FILTER_PDO the highest.
        if (id >= ID_FILTER_OBJECT && id <= ID_FILTER_PDO)
            return OnFilterChanged();
    }
    CMyDialogEx::OnCommand(id, code);
}

// WM_PROGRESS is posted by the worker and handled here on the page's thread. WM_LIST_CELL_EDITED
// brings the edited row in wParam.
LRESULT CObjectDictionary::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PROGRESS:
        return OnProgress(wParam, lParam);
    case WM_LIST_CELL_EDITED:
        return OnValueEdited(static_cast<int>(wParam));
    default:
        return CMyDialogEx::OnUserMessage(msg, wParam, lParam);
    }
}

bool CObjectDictionary::PreTranslateKey(const QKeyEvent& key) {
    // Enter ends an edit of a value in the list, whose editor takes it; anywhere else it does not
    // end the page.
    if (m_List && m_List->IsEditing() && m_List->isAncestorOf(QApplication::focusWidget()))
        return false;
    return SwallowEnterKey(key);
}

void CObjectDictionary::resizeEvent(QResizeEvent* e) {
    CMyDialogEx::resizeEvent(e);
    LayoutControls();
}

// ---------------------------------------------------------------------------------------------
// Tree, database, list

void CObjectDictionary::BuildTree() {
    m_Tree->clear();
    m_Tree->setHeaderHidden(true);
    // The column is as wide as its longest text, which scrolls rather than being cut short.
    m_Tree->header()->setStretchLastSection(false);
    m_Tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto add = [](QTreeWidgetItem* parent, const std::string& text) {
        auto* item = new QTreeWidgetItem(parent, QStringList(QString::fromStdString(text)));
        return item;
    };
    // The node texts also serve as keys: OnTreeDblClk passes the clicked text to OdTreeRange with
    // the same language texts 43901 and 43902, so both places must use the same ids.
    auto* root = new QTreeWidgetItem(m_Tree, QStringList(QString::fromStdString(GetLangText(43900))));
    QTreeWidgetItem* comm = add(root, GetLangText(43901));
    QTreeWidgetItem* maker = add(root, GetLangText(43902));
    add(root, GetLangText(43903));
    for (const char* t : {"1000h", "1600h", "1A00h", "1C00h"})
        add(comm, t);
    for (const char* t :
         {"2000h", "2100h", "2200h", "2300h", "2400h", "2500h", "2600h", "3000h", "4000h", "5000h"})
        add(maker, t);
    root->setExpanded(true);
    for (int i = 0; i < root->childCount(); ++i)
        root->child(i)->setExpanded(true);
    connect(m_Tree, &QTreeWidget::itemDoubleClicked, this, [this] { OnTreeDblClk(); });
}

void CObjectDictionary::OnTreeDblClk() {
    const QTreeWidgetItem* item = m_Tree->currentItem();
    if (!item)
        return;
    // The tree lists by index range alone: the filter boxes are not applied to the result.
    const auto [low, high] = OdTreeRange(item->text(0).toStdString(), GetLangText(43901), GetLangText(43902));
    FillListByIndexRange(low, high);
}

// Sets up both tables with the same columns. `object` is true for the main list and false for the
// watch list, which has another heading over column 7 and takes no edits.
void CObjectDictionary::InitListColumns(QTableWidget* list, bool object) {
    list->setColumnCount(kColumns);
    QStringList headers;
    for (int c = 0; c < kColumns; ++c)
        headers << QString::fromStdString(GetLangText(c == 7 && !object ? 43984 : kColumnTexts[c]));
    list->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < kColumns; ++c) {
        list->setColumnWidth(c, kColumnWidths[c]);
        list->setColumnHidden(c, kColumnWidths[c] == 0);
    }
    list->verticalHeader()->hide();
    // Rows of the height the watch list's room is counted in.
    list->verticalHeader()->setMinimumSectionSize(kRowHeight);
    list->verticalHeader()->setDefaultSectionSize(kRowHeight);
    list->setShowGrid(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (!object)
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void CObjectDictionary::InitFilters() {
    // These entries are not translated, because GetDisplayCode and Filters hand the chosen text
    // itself to the formatting and matching functions. Changing a word here means changing it
    // there.
    const std::pair<int, std::vector<const char*>> combos[] = {
        {ID_DISPLAY, {"Default", "Dec", "Hex"}},
        {ID_FILTER_OBJECT, {"ALL", "VAR", "ARRAY", "RECORD"}},
        {ID_FILTER_DATA,
         {"ALL", "BOOL", "INT8", "INT16", "INT32", "UINT8", "UINT16", "UINT32", "STRING", "PDO Parameter",
          "PDO Mapping"}},
        {ID_FILTER_ACCESS, {"ALL", "RO", "WO", "RW"}},
        {ID_FILTER_PDO, {"ALL", "NO", "RPDO", "TPDO", "RPDO/TPDO"}}};
    for (const auto& [id, entries] : combos) {
        QComboBox* combo = Item<QComboBox>(id);
        // Clearing and reselecting would otherwise signal a changed selection and could refill the
        // list while the boxes are still being set up.
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (const char* e : entries)
            combo->addItem(QString::fromUtf8(e));
        combo->setCurrentIndex(0);
    }
}

void CObjectDictionary::LoadAndFill() {
    LoadObjects();
    // The list keeps a pointer to the page's own table, so m_Table must outlive the list's use of
    // it.
    m_List->m_pTable = &m_Table;
    FillList(false);
}

// A failed open is reported but does not stop the page from being set up.
void CObjectDictionary::OpenDatabase() {
    if (!m_Ado.OpenConnection(GetDatabasePath()))
        Box(GetLangText(39003), GetLangText(39004), MB_ICONWARNING);
}

// The table name is put together from a fixed prefix, an extension chosen by the code the drive
// reports, and the suffix of the current language. A database error ends the loading with a
// warning that names this table; rows already copied stay in m_Table.
void CObjectDictionary::LoadObjects() {
    const short code = g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_OD_DB_EXT_CODE);
    const std::string ext = GetParamTableExtName(code);
    m_Table.Allocate(OD_TABLE_SLOTS);
    const std::string tableName = "ObjectDictionaryTable" + ext + GetLangTableSuffix();
    try {
        // The name is made from what the drive reports: it goes into the query only as a table
        // that exists.
        const std::string table = m_Ado.CheckedTable(tableName);
        CADORecordset& rs = m_Ado.OpenRecordset("Select * From  " + table);
        if (!m_Ado.IsOpenSet()) {
            Box(GetLangText(39000), GetLangText(39001), MB_ICONWARNING);
            return;
        }
        auto text = [&](const char* column) { return VariantToString(rs.Collect(column)); };
        while (!rs.IsEOF()) {
            const auto address = static_cast<std::uint16_t>(ReadDecimalPrefix(text("Address")));
            // A row outside the first block and the two windows names no object: it is left out
            // rather than put on another object's slot.
            if (CParameterRecord* r = m_Table.RecordOf(address)) {
                r->Address = address;
                // The index is kept in a signed 16-bit field, so one from 0x8000 up turns
                // negative: 0xA000 is stored as -24576. Readers cast it back to uint16_t before
                // comparing or printing it. The index column is hexadecimal text, while the
                // address and sub-index are decimal.
                r->ObjectIndex = static_cast<std::int16_t>(HexToInt(text("Index_Hex")));
                r->SubIndex = static_cast<std::int16_t>(ReadDecimalPrefix(text("SubIndex")));
                r->ObjectType = text("ObjectType");
                r->DataType = text("DataType");
                r->Name = text("ParameterName");
                r->Remark = text("Remark");
                r->Units = text("Unit");
                r->MinValue = ReadDecimalPrefix(text("MinValue"));
                r->MaxValue = ReadDecimalPrefix(text("MaxValue"));
                r->Attribute = static_cast<std::uint32_t>(HexToInt(text("Attribute_Hex")));
            }
            // This stands outside the test for a record so that a row left out is stepped over
            // too; otherwise the loop would stay on it forever.
            rs.MoveNext();
        }
        rs.Close();
    } catch (const CDbError& e) {
        Box(FormatConnectError(e.Description()), Format(GetLangText(39005), tableName), MB_ICONWARNING);
    }
}

// The display box is read at each call, so a new choice takes effect with the next text formatted.
// The object's attribute goes in as well, since the format depends on both.
int CObjectDictionary::GetDisplayCode(unsigned address) const {
    return OdDisplayCode(GetDlgItemText(ID_DISPLAY), m_Table.GetAttribute(address));
}

std::string CObjectDictionary::FormatValue(unsigned address) const {
    return FormatOdValue(m_Table.GetValue(address), GetDisplayCode(address));
}

std::string CObjectDictionary::FormatRange(unsigned address) const {
    return FormatOdRange(m_Table.GetMinValue(address), m_Table.GetMaxValue(address), GetDisplayCode(address));
}

// Builds the texts of one row in the order of kColumnTexts. Other methods reach the address, value
// and range by the numbers 1, 7 and 8, so the order is fixed. The address must have a record,
// since it is used without a test here; RebuildWatchList tests for it first.
std::vector<std::string> CObjectDictionary::RowTexts(int row, unsigned address, bool watch) const {
    const CParameterRecord* r = m_Table.RecordOf(address);
    const auto index = static_cast<std::uint16_t>(r->ObjectIndex.Get());
    const auto sub = static_cast<std::uint16_t>(r->SubIndex.Get());
    // The sub-index is hexadecimal in the watch list and decimal in the main list: 16 shows as
    // "10" in the one and "16" in the other.
    return {std::to_string(row),
            std::to_string(address),
            Format("%X", index),
            watch ? Format("%X", sub) : std::to_string(sub),
            r->DataType,
            r->ObjectType,
            r->Name,
            FormatValue(address),
            FormatRange(address),
            m_Table.GetAccessText(address),
            r->Units,
            m_Table.GetPdoText(address),
            r->Remark};
}

OdFilters CObjectDictionary::Filters() const {
    return {GetDlgItemText(ID_FILTER_OBJECT), GetDlgItemText(ID_FILTER_DATA),
            GetDlgItemText(ID_FILTER_ACCESS), GetDlgItemText(ID_FILTER_PDO)};
}

// Fills the main list with the records that `take` accepts; the tree, the filters and the search
// differ just in that test. It walks the slots, sorts what was taken by OdSortKey and then builds
// the rows anew.
template <typename Take> void CObjectDictionary::FillWith(Take take) {
    struct Row {
        int number;
        unsigned address;
        std::uint32_t key;
    };
    std::vector<Row> rows;
    for (int slot = 0; slot < OD_TABLE_SLOTS; ++slot) {
        const CParameterRecord r = m_Table.CopyRecordAt(slot);
        // The number is given before sorting, so it follows the slot order and not the place on
        // screen. Records taken with keys 30, 10, 20 get the numbers 0, 1, 2 and are then listed
        // as 1, 2, 0.
        if (take(r))
            rows.push_back({static_cast<int>(rows.size()), r.Address.Get(), OdSortKey(r)});
    }
    // A stable sort keeps objects with equal keys in the order of their slots.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    CDicListCtrl* list = m_List;
    // Setting items and tick states below would otherwise signal a change for each cell.
    const QSignalBlocker quiet(list);
    list->setUpdatesEnabled(false);
    // Going through 0 drops the old items with their tick states; m_WatchKeys is what carries the
    // ticks over to the new rows.
    list->setRowCount(0);
    list->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const auto texts = RowTexts(rows[i].number, rows[i].address, false);
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(texts[static_cast<std::size_t>(c)]));
            // The table widget's own editing is switched off cell by cell. An edited value reaches
            // the page as WM_LIST_CELL_EDITED instead.
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c == 0) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                // Watched objects are recognised by their address text, so a tick comes back
                // whenever its object is listed again, whichever filter or search hid it before.
                const bool watched =
                    std::find(m_WatchKeys.begin(), m_WatchKeys.end(), texts[1]) != m_WatchKeys.end();
                item->setCheckState(watched ? Qt::Checked : Qt::Unchecked);
                item->setData(Qt::UserRole, rows[i].key);
            }
            list->setItem(i, c, item);
        }
    }
    list->setUpdatesEnabled(true);
}

// The range includes `low` and excludes `high`: with 0x2000 and 0x2100, index 0x20FF is listed and
// 0x2100 is not, so neighbouring ranges share no object.
void CObjectDictionary::FillListByIndexRange(std::uint16_t low, std::uint16_t high) {
    const bool hidden = g_HiddenParameterMode == -1;
    FillWith([&](const CParameterRecord& r) {
        const auto index = static_cast<std::uint16_t>(r.ObjectIndex.Get());
        return IsOdEntryListed(r, hidden) && low <= index && index < high;
    });
}

// With `filtered` false the filter boxes are ignored, though they keep their settings. The hidden
// mode applies either way and is read once, so one fill judges its rows alike.
void CObjectDictionary::FillList(bool filtered) {
    const bool hidden = g_HiddenParameterMode == -1;
    const OdFilters f = Filters();
    FillWith([&](const CParameterRecord& r) {
        return IsOdEntryListed(r, hidden) && (!filtered || MatchesOdFilters(r, f));
    });
}

// A search goes through the named records of the whole table, not just the rows now shown, and
// uses neither the filter boxes nor IsOdEntryListed.
void CObjectDictionary::FillSearchResult() {
    const std::string index = GetDlgItemText(ID_SEARCH_EDIT), sub = GetDlgItemText(ID_SUB_COMBO);
    FillWith([&](const CParameterRecord& r) { return !r.Name.empty() && MatchesOdSearch(r, index, sub); });
}

void CObjectDictionary::OnSearch() {
    // Without an index there is nothing to look for, so the list stays as it was.
    if (GetDlgItemText(ID_SEARCH_EDIT).empty()) {
        Box(GetLangText(39129), GetLangText(39128), MB_ICONWARNING);
        return;
    }
    FillSearchResult();
}

// Rewrites the value and range texts in place, which keeps the rows, their ticks and their order.
// It is called after uploads and when the number format changes.
void CObjectDictionary::RefreshValueColumns() {
    for (int row = 0; row < m_List->rowCount(); ++row) {
        const auto address = static_cast<unsigned>(ReadDecimalPrefix(CellText(m_List, row, 1)));
        SetCellText(m_List, row, 7, FormatValue(address));
        SetCellText(m_List, row, 8, FormatRange(address));
    }
}

// Sends the typed value to the drive at once, then shows what the drive returns rather than what
// was typed. A refused write followed by a good read therefore brings the drive's current value
// into the cell.
LRESULT CObjectDictionary::OnValueEdited(int row) {
    if (row < 0 || row >= m_List->rowCount())
        return 0;
    const auto address = static_cast<std::uint16_t>(ReadDecimalPrefix(CellText(m_List, row, 1)));
    CParameterRecord* record = m_Table.RecordOf(address);
    if (!record)
        return 0;
    // Upper case lets one search find either spelling of the prefix. "0x1f" becomes "0X1F" and is
    // read as hexadecimal 31; text without the prefix is read as decimal, whatever the display
    // format.
    std::string text = CellText(m_List, row, 7);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const int value = text.find("0X") != std::string::npos ? HexToInt(text) : ReadDecimalPrefix(text);
    int echoed = 0, read = 0;
    const bool written =
        g_MultiConnect.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, address, value, echoed);
    // The pause separates the write from the read-back. It runs on the page's thread, which stands
    // still for these 40 ms.
    Sleep(40);
    // What the drive holds now; a read-back that failed leaves the value unread (shown as -1),
    // so that it is never written back.
    if (g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, address, read)) {
        record->Value = read;
        record->ValueKnown = 1;
    } else {
        record->Value = -1;
        record->ValueKnown = 0;
    }
    // Modified depends on the write alone: a write that was taken marks the record even if the
    // read-back failed.
    if (written)
        record->Modified = 1;
    SetCellText(m_List, row, 7, FormatValue(address));
    m_List->viewport()->update();
    return 0;
}

// The drive gives the version in hundredths, so 123 shows as "Ver 1.23". Dividing by 100.0 rather
// than 100 keeps the decimals.
void CObjectDictionary::ShowTitle() {
    const short version = g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_OD_VERSION);
    setWindowTitle(QString::fromStdString(Format("%s Ver %.2f", GetLangText(43980), version / 100.0)));
}

// Places the tree on the left, the list on the right and, when something is watched, the watch
// list beneath it. With a height of 600 and 2 watched rows the watch list runs from 490 to 573,
// the list ends at 487, and the tree ends at 573 as well.
void CObjectDictionary::LayoutControls() {
    // A resize can arrive before OnInitDialog has fetched the controls.
    if (!m_List || !m_Tree || !m_Watch)
        return;
    const int h = height(), w = width();
    const int top = m_Tree->y();
    // The heights and widths are held at 0 or more, since a small page would make the differences
    // negative.
    m_Tree->setGeometry(5, top, m_Tree->width(), std::max(0, h - 27 - top));
    const int listX = m_Tree->width() + 8;
    const int n = m_Watch->rowCount();
    if (n > 0) {
        m_List->setGeometry(listX, top, std::max(0, w - 5 - listX), std::max(0, h - 18 * n - 77 - top));
        m_Watch->setGeometry(listX, h - 18 * n - 74, std::max(0, w - 5 - listX), 18 * n + 47);
        m_Watch->show();
    } else {
        m_Watch->hide();
        m_List->setGeometry(listX, top, std::max(0, w - 5 - listX), std::max(0, h - 27 - top));
    }
    // The progress and state line along the bottom edge, the drive state at its right end.
    int x = 5;
    for (int id : {ID_PROGRESS_LABEL, ID_PROGRESS, ID_ESM_LABEL, ID_ESM, ID_PDS_LABEL, ID_PDS}) {
        QWidget* c = GetDlgItem(id);
        // Each control starts 6 pixels after the end of the one before, so a change of width moves
        // those that follow.
        c->move(x, h - 22);
        x += c->width() + 6;
    }
    QWidget* state = GetDlgItem(ID_DRIVE_STATE);
    // The drive state sits at the right edge but does not move left of x, which keeps it clear of
    // the PDS text on a narrow page.
    state->move(std::max(x, w - 5 - state->width()), h - 22);
    update();
}

// ---------------------------------------------------------------------------------------------
// Files

void CObjectDictionary::OnReadFile() {
    // A transfer under way would mix its values into the file's.
    if (IsWorking())
        return BusyBox();
    platform::FileDialogRequest request;
    request.owner = GetSafeHwnd();
    request.title = GetLangText(43985);
    request.filter = OBJDIC_FILE_FILTER;
    const std::string path = ShowFileDialog(request);
    if (!path.empty())
        ReadObjDicFilePath(path);
}

void CObjectDictionary::ReadObjDicFilePath(const std::string& path) {
    std::string bytes;
    // When the file cannot be read, the user has been told by now and the table is left untouched.
    if (!ReportTextFileRead(GetSafeHwnd(), path, ReadTextFileBytes(path, bytes)))
        return;
    const ObjDicReadResult result = ReadObjDicBytes(bytes, m_Table);
    // A bad line ends the reading; a file without a single line (empty, or not ended by CR LF)
    // changed nothing, and says so too.
    if (result.rejectedLine >= 0 || result.linesTaken == 0)
        Box(GetLangText(39125), GetLangText(39124), MB_ICONWARNING);
    // The list is filled again after a warning too, and without the filters, so an earlier search
    // or tree choice is replaced by the full listing.
    FillList(false);
}

void CObjectDictionary::OnSaveAs() {
    if (IsWorking())
        return BusyBox();
    platform::FileDialogRequest request;
    request.owner = GetSafeHwnd();
    request.save = true;
    request.title = GetLangText(43912);
    request.filter = OBJDIC_FILE_FILTER;
    std::string path = ShowFileDialog(request);
    if (path.empty())
        return;
    // The ending is added just when the name has none: "motor" becomes "motor.ObjDic", while
    // "motor.txt" stays as typed.
    if (!std::filesystem::path(path).has_extension())
        path += ".ObjDic";
    WriteObjDicFile(path);
}

bool CObjectDictionary::WriteObjDicFile(const std::string& path) {
    return ReportTextFileWrite(
        GetSafeHwnd(), WriteTextFileReplacing(path, FormatObjDicFile(m_Table, g_DriverCode, g_DriveModel)));
}

// ---------------------------------------------------------------------------------------------
// Transfers

void CObjectDictionary::StartDataUpload() {
    if (IsWorking())
        return BusyBox();
    const HWND page = GetSafeHwnd();
    auto queue = m_queue;
    m_Progress->setValue(0);
    StartWork(
        static_cast<int>(OdWork::DataUpload),
        [page, queue](const std::atomic<bool>& stop) {
            WorkOutcome outcome;
            const int flags = ReadOdFeatureFlags();
            // Without feature flags the drive offers nothing to read: no value upload either.
            outcome.commandDone = flags != 0 && flags != -1;
            const auto plan = OdDataUploadPlan(flags);
            outcome.failedSteps = RunOdReads(plan, page, *queue, stop);
            // The plan's size rides on the queue's side channel: steps beyond the failures.
            queue->SetPlanSize(plan.size());
            return outcome;
        },
        BusyClose::Refuse);
}

// Second stage, also the button's action. OnWorkDone calls it after a data upload and after a
// restore, so the earlier work must no longer count as running by then, or the busy box would
// appear instead.
void CObjectDictionary::OnUpload() {
    if (IsWorking())
        return BusyBox();
    const HWND page = GetSafeHwnd();
    auto queue = m_queue;
    m_Progress->setValue(0);
    StartWork(
        static_cast<int>(OdWork::ValueUpload),
        [page, queue](const std::atomic<bool>& stop) {
            WorkOutcome outcome;
            outcome.failedSteps = RunOdReads(OdValueUploadPlan(), page, *queue, stop);
            return outcome;
        },
        BusyClose::Refuse);
}

void CObjectDictionary::OnDownload() {
    if (IsWorking())
        return BusyBox();
    // Only chunks whose every value came from the drive, a file or an edit go to the drive; the
    // values are taken now, on this thread.
    m_lastSkipped.clear();
    // The plan is shared between the worker, which sends it, and the page, which keeps it in
    // m_lastWrites. ReportTransfer later looks up the refused blocks there, so the list must not
    // change once the work has started.
    auto writes = std::make_shared<std::vector<OdWrite>>(OdDownloadPlan(m_Table, &m_lastSkipped));
    m_lastPlanSize = writes->size();
    m_lastWrites = writes;
    const HWND page = GetSafeHwnd();
    m_Progress->setValue(0);
    StartWork(
        static_cast<int>(OdWork::Download),
        [page, writes](const std::atomic<bool>& stop) {
            WorkOutcome outcome;
            for (int i : RunOdWrites(*writes, page, stop))
                outcome.failedSteps.push_back(i);
            return outcome;
        },
        BusyClose::Refuse);
}

namespace {
// The command word chosen in the save or restore box (`Box`); 0 when none was, or when a close of
// the page came while the box was open.
template <class Box> std::uint16_t ChosenCommandCode(CObjectDictionary* page) {
    std::uint16_t code = 0;
    bool closing = false;
    {
        // Held past the dialog's end, so that a close that came meanwhile is still seen here.
        const platform::gui::ModalLoopScope loop(page);
        Box dialog(page);
        dialog.DoModal();
        code = dialog.Code();
        closing = page->CloseWaiting();
    }
    // A close that is waiting drops the confirmed choice, so no command is started on a page about
    // to go.
    return closing ? 0 : code;
}
} // namespace

void CObjectDictionary::OnSave() {
    if (IsWorking())
        return BusyBox();
    // A code of 0 covers a cancelled box, an unconfirmed choice and a waiting close alike: nothing
    // is sent.
    if (const std::uint16_t code = ChosenCommandCode<CObjDictionarySave>(this))
        StartCommand(OdWork::Save, code);
}

void CObjectDictionary::OnRestore() {
    if (IsWorking())
        return BusyBox();
    if (const std::uint16_t code = ChosenCommandCode<CObjDictionaryRestore>(this))
        StartCommand(OdWork::Restore, code);
}

// Save and restore run the same way and differ in the command word and the settling time. The
// outcome's commandDone then selects the message, or the new upload, in OnWorkDone.
void CObjectDictionary::StartCommand(OdWork work, std::uint16_t code) {
    const HWND page = GetSafeHwnd();
    const int settle = work == OdWork::Save ? m_nSaveSettleMs : m_nRestoreSettleMs;
    m_Progress->setValue(0);
    // The status poll rests while the drive stores or restores its objects.
    // A command the drive did not take is reported at once, not after the wait; the program's
    // exit ends the settling and the wait at once.
    StartWork(
        static_cast<int>(work),
        [page, code, settle](const std::atomic<bool>& stop) {
            return RunDriveCommand(page, code, settle, stop);
        },
        BusyClose::Refuse, true);
}

// The worker posts the count of finished chunks and the total: after the third of ten chunks the
// position is 3 and the range 10. The range is set first, as the bar would refuse a position
// beyond its old maximum.
LRESULT CObjectDictionary::OnProgress(WPARAM position, LPARAM range) {
    ApplyQueuedReads();
    m_Progress->setRange(0, static_cast<int>(range));
    m_Progress->setValue(static_cast<int>(position));
    return 0;
}

// Moves the waiting reads into the table. Called with nothing waiting, as when an earlier message
// has already taken them, it changes nothing.
void CObjectDictionary::ApplyQueuedReads() {
    for (const OdReadResult& r : m_queue->Take())
        ApplyOdRead(m_Table, r);
}

void CObjectDictionary::OnWorkDone(int kind, const WorkOutcome& outcome) {
    // The last reads may still be in the queue when the work ends. They are taken before the tests
    // for a stop or an error, so what did arrive is kept in those cases too.
    ApplyQueuedReads();
    // The number of data reads depends on the drive's flags and is known just to the work, which
    // left it in the queue. A download's size was set when it started.
    if (static_cast<OdWork>(kind) == OdWork::DataUpload)
        m_lastPlanSize = m_queue->PlanSize();
    const auto work = static_cast<OdWork>(kind);
    m_lastFailed = outcome.failedSteps;
    // Work that was told to stop ends without a message and without starting a further upload.
    if (outcome.stopped)
        return;
    if (outcome.error) {
        Box(work == OdWork::Download ? kDownloadErrorText : kDataUploadErrorText, "", MB_ICONWARNING);
        return;
    }
    switch (work) {
    case OdWork::DataUpload:
        RefreshValueColumns();
        ReportTransfer(work, outcome, m_lastPlanSize);
        // The value upload follows even if some data reads failed; what counts is whether usable
        // feature flags were read.
        if (outcome.commandDone)
            OnUpload();
        break;
    case OdWork::ValueUpload:
        RefreshValueColumns();
        // The value plan takes no input, so it is built again here merely for its length.
        ReportTransfer(work, outcome, OdValueUploadPlan().size());
        break;
    case OdWork::Download:
        ReportTransfer(work, outcome, m_lastPlanSize);
        break;
    case OdWork::Save:
        Box(GetLangText(outcome.commandDone ? 39146 : 39147), GetLangText(39144), MB_ICONWARNING);
        break;
    case OdWork::Restore:
        if (outcome.commandDone)
            OnUpload(); // the restored values
        else
            Box(GetLangText(40530), GetLangText(40528), MB_ICONWARNING);
        break;
    case OdWork::None:
        break;
    }
}

// Puts the whole result of a transfer into one box: failed requests, then values beyond their
// limits, then skipped blocks. The last two parts apply to downloads. A transfer with no failures
// and nothing skipped is not reported.
void CObjectDictionary::ReportTransfer(OdWork work, const WorkOutcome& outcome, std::size_t requests) {
    const bool download = work == OdWork::Download;
    const std::size_t skipped = download ? m_lastSkipped.size() : 0;
    if (outcome.failedSteps.empty() && skipped == 0)
        return;
    // Reads that failed keep their objects' earlier values; a download names the blocks the drive
    // did not take and those it left out because they hold values never read.
    std::string text;
    if (!outcome.failedSteps.empty())
        text = Format(GetLangText(download ? 97411 : 97410), outcome.failedSteps.size(), requests);
    // The values of the blocks not taken that lie outside their objects' limits: why the drive
    // refused them.
    if (download && m_lastWrites)
        for (int step : outcome.failedSteps) {
            // A step is an index into the plan that was sent; one outside it has no block to look
            // at.
            if (step < 0 || static_cast<std::size_t>(step) >= m_lastWrites->size())
                continue;
            const OdWrite& write = (*m_lastWrites)[static_cast<std::size_t>(step)];
            for (std::uint16_t reg : OdWriteBeyondLimits(m_Table, write)) {
                const CParameterRecord* r = m_Table.RecordOf(reg);
                // Objects shown in hexadecimal keep that form and the others use decimal, so the
                // value and its two limits appear in the same notation.
                const int code = GetDisplayCode(reg) == OD_DISPLAY_HEX ? OD_DISPLAY_HEX : OD_DISPLAY_DEC;
                // The value comes from the bytes that were sent, as the table may have changed
                // since. A register takes two bytes: in a block starting at 100, register 103
                // begins at byte 6.
                const std::int32_t value =
                    OdValuesOfBytes(write.bytes.data() + 2 * (reg - write.chunk.first), 1).front();
                text += "\n  " + Format(GetLangText(TEXT_BEYOND_LIMITS), OdObjectName(*r),
                                        FormatOdValue(value, code), FormatOdValue(r->MinValue.Get(), code),
                                        FormatOdValue(r->MaxValue.Get(), code));
            }
        }
    // The line break is added just when a text on failures stands before it.
    if (skipped)
        text += (text.empty() ? "" : "\n") + Format(GetLangText(97412), skipped);
    Box(text, GetLangText(download ? 40540 : 40539), MB_ICONWARNING);
}

// ---------------------------------------------------------------------------------------------
// Watch

std::vector<OdWatchRow> CObjectDictionary::WatchRows() const {
    std::vector<OdWatchRow> rows;
    for (int row = 0; row < m_List->rowCount(); ++row) {
        const QTableWidgetItem* item = m_List->item(row, 0);
        rows.push_back({CellText(m_List, row, 1), item && item->checkState() == Qt::Checked});
    }
    return rows;
}

long long CObjectDictionary::GetCheckSignature() const {
    return OdCheckSignature(WatchRows());
}

// Compares the ticks with those of the last tick. If they are the same, the watched values are
// polled, provided the page is visible and the link open; if not, the watch list is rebuilt and
// polling waits for a later tick.
void CObjectDictionary::OnTimer(int id) {
    if (id != TIMER_OD_WATCH)
        return CMyDialogEx::OnTimer(id);
    const long long signature = GetCheckSignature();
    if (signature == m_CheckSignature) {
        if (isVisible() && LinkOpen())
            m_watchPoll.Poll([this] { ReadWatchValues(); });
        return;
    }
    // The signature is stored before SyncWatchKeys, which may untick rows and then store a newer
    // one. In the other order the old value would win and the next tick would rebuild the list
    // again.
    m_CheckSignature = signature;
    SyncWatchKeys();
    RebuildWatchList();
    // The room for the watch list depends on its row count, so this must follow the rebuild.
    LayoutControls();
}

void CObjectDictionary::SyncWatchKeys() {
    // The free function of the same name updates m_WatchKeys from the rows and returns those whose
    // tick has to be taken back.
    const std::vector<int> untick = ::SyncWatchKeys(m_WatchKeys, WatchRows());
    const QSignalBlocker quiet(m_List);
    for (int row : untick)
        m_List->item(row, 0)->setCheckState(Qt::Unchecked);
    // The ticks were changed by the page itself, so the signature is taken again; otherwise the
    // timer would treat this as a change by the user.
    if (!untick.empty())
        m_CheckSignature = GetCheckSignature();
}

// Builds one row for each watch key, in the order of the keys. Column 0 shows the position in this
// list, not the number from the main list.
void CObjectDictionary::RebuildWatchList() {
    m_Watch->setRowCount(0);
    m_Watch->setRowCount(static_cast<int>(m_WatchKeys.size()));
    for (int row = 0; row < static_cast<int>(m_WatchKeys.size()); ++row) {
        const auto address =
            static_cast<unsigned>(ReadDecimalPrefix(m_WatchKeys[static_cast<std::size_t>(row)]));
        // A key without a record leaves its row blank instead of dropping it, so row numbers still
        // match positions in m_WatchKeys.
        if (!m_Table.RecordOf(address))
            continue;
        const auto texts = RowTexts(row, address, true);
        for (int c = 0; c < kColumns; ++c)
            m_Watch->setItem(
                row, c, new QTableWidgetItem(QString::fromStdString(texts[static_cast<std::size_t>(c)])));
    }
}

// Reads the watched objects one after another on the page's thread, then the state texts below. A
// longer watch list therefore keeps the page busy for longer at each poll.
void CObjectDictionary::ReadWatchValues() {
    for (int row = 0; row < m_Watch->rowCount(); ++row) {
        const auto address = static_cast<unsigned short>(ReadDecimalPrefix(CellText(m_Watch, row, 1)));
        int value = -1;
        // A failed read shows as -1 and does not stop the remaining rows from being read.
        if (!g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, address, value))
            value = -1;
        // Only shown: the table keeps its own value.
        SetCellText(m_Watch, row, 7, FormatOdValue(value, GetDisplayCode(address)));
    }
    SetDlgItemText(ID_ESM,
                   EsmStateText(g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_ESM_STATE)));
    SetDlgItemText(ID_PDS,
                   PdsStateText(g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_PDS_STATE)));
    bool locked = false;
    // The shared status word is copied once, so the text, the lock and the colour below come from
    // the same state.
    const std::uint16_t status = g_StatusWord;
    SetDlgItemText(ID_DRIVE_STATE, GetLangText(DriveStateTextId(status, &locked)));
    // The lock comes from DriveStateTextId, whereas the colour is decided by bit 0x800 alone. Here
    // the result is passed on to the main list.
    m_List->m_bLocked = locked ? 1 : 0;
    // The drive state in red while the drive runs (values locked), else blue.
    QWidget* state = GetDlgItem(ID_DRIVE_STATE);
    // The palette is changed as a copy and set again, which leaves the label's other colours as
    // they were.
    QPalette palette = state->palette();
    palette.setColor(QPalette::WindowText, (status & 0x800) ? QColor(255, 0, 0) : QColor(0, 0, 255));
    state->setPalette(palette);
}
