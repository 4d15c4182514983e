/*
 * Lists the parameters whose Modified flag is 1 and turns OK into a request to start the download.
 * OnInitDialog builds the columns first and then calls FillList, which takes its rows from
 * g_ParameterTable and can be called again because it empties the table beforehand. OnOK posts to
 * the manager's window handle, taken once in the constructor.
 */
#include "params/ShowModifyParameter.h"

#include "core/AppMessages.h"
#include "core/LanguageManager.h"
#include "core/ParameterTable.h"
#include "platform/Messages.h"

#include <QHeaderView>
#include <QTableWidget>

#include <cstdio>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {
constexpr int ID_LIST = 1017;
} // namespace

CShowModifyParameter::CShowModifyParameter(platform::gui::CDialogBase* manager)
    : CDialogBase(kDialogId, 259, 246, manager), m_manager(manager ? manager->GetSafeHwnd() : nullptr) {}

std::vector<ControlDef> CShowModifyParameter::ControlTable() {
    return {{ID_LIST, ControlKind::ListView, "", 0, 0, 254, 223},
            {platform::gui::IDC_OK, ControlKind::DefPushButton, "", 102, 228, 50, 14}};
}

QTableWidget* CShowModifyParameter::List() const {
    return Item<QTableWidget>(ID_LIST);
}

BOOL CShowModifyParameter::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(40553)));
    SetDlgItemText(platform::gui::IDC_OK, GetLangText(39010));
    QTableWidget* list = List();
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setShowGrid(true);
    list->verticalHeader()->hide();
    // Pairs of header text id and width in pixels. Their order must match the `texts` array in
    // FillList, which fills the cells by the same index.
    const std::pair<int, int> columns[] = {{43000, 0}, {43005, 60}, {40513, 150}, {40514, 80}};
    // Set before the header labels, because Qt gives labels only to columns that already exist.
    list->setColumnCount(static_cast<int>(std::size(columns)));
    QStringList headers;
    for (const auto& [text, width] : columns)
        headers << QString::fromStdString(GetLangText(text));
    list->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < list->columnCount(); ++c)
        list->setColumnWidth(c, columns[c].second);
    // The hidden column still holds each row's address.
    list->setColumnHidden(0, true);
    FillList();
    return TRUE;
}

void CShowModifyParameter::FillList() {
    QTableWidget* list = List();
    // Removes the rows with their items but keeps the columns and headers.
    list->setRowCount(0);
    for (unsigned a = 1; a <= 1021; a += 2) {
        const CParameterRecord* r = g_ParameterTable.RecordOf(a);
        if (!r || r->Modified != 1)
            continue;
        // Large enough for the longest text, "-2147483648", which needs 12 bytes with its
        // terminator.
        char value[16];
        // A hexadecimal parameter shows its bits unsigned: 31 reads "1F" and -1 reads "FFFFFFFF".
        if (r->Attribute.Get() & PARA_ATTR_HEX)
            std::snprintf(value, sizeof value, "%X", static_cast<unsigned>(r->Value.Get()));
        else
            std::snprintf(value, sizeof value, "%d", r->Value.Get());
        const std::string texts[] = {std::to_string(a), r->PageNumber, r->Name, value};
        // Each one goes on top: the list reads from the highest address down.
        list->insertRow(0);
        // The table takes ownership of the items.
        for (int c = 0; c < static_cast<int>(std::size(texts)); ++c)
            list->setItem(0, c, new QTableWidgetItem(QString::fromStdString(texts[c])));
    }
}

void CShowModifyParameter::OnOK() {
    // Posted, not sent, so the dialog can close without waiting for the manager to handle the
    // message.
    PostMessage(m_manager, WM_START_DOWNLOAD, 0, 0);
    EndDialog(platform::gui::IDC_OK);
}
