// The navigation tree of the main window, from the database's NavigateTreeTable for the series
// of the connected drive.
#include "core/Database.h"
#include "core/DriveState.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "app/MainWindow.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"

#include <QFile>
#include <QTableWidget>
#include <QTreeWidget>

#include <cstdlib>

namespace {
// Turns database rows into a clickable tree in two stages. LoadNavigateTree copies the rows into a
// table widget and keeps one picture per row in m_treeImages, and BuildNavigateTree then makes
// tree items from both, matched by row index. RebuildNavigateTree runs the two in that order, with
// a fresh root in between. Each item carries a number in Qt::UserRole, which OnTreeDblClk uses to
// decide between doing nothing, a warning and OpenPage.
constexpr int kNodeList = 1006;
constexpr int kTree = 1000;
} // namespace

QTreeWidget* CVrmPrjDlg::Tree() const {
    return Item<QTreeWidget>(kTree);
}

void CVrmPrjDlg::LoadNavigateTree() {
    auto* nodes = Item<QTableWidget>(kNodeList);
    nodes->setRowCount(0);
    m_treeImages.clear();
    int i = 0;
    try {
        std::string table = g_Ado.CheckedTable("NavigateTreeTable" + GetLangTableSuffix());
        CADORecordset& rs = g_Ado.OpenRecordset("Select * From " + table +
                                                    " Where SupportSeries Like ? Order by NodeNumber asc",
                                                {"%" + GetSeriesName() + "%"});
        if (!g_Ado.IsOpenSet()) {
            ShowDbWarning(GetSafeHwnd(), GetLangText(39000), GetLangText(39001));
            return;
        }
        while (!rs.IsEOF()) {
            const char* columns[] = {"NodeNumber", "NodeName", "NodeData", "ParentName", "Icon"};
            nodes->insertRow(i);
            for (int c = 0; c < 5; ++c)
                nodes->setItem(
                    i, c,
                    new QTableWidgetItem(QString::fromStdString(VariantToString(rs.Collect(columns[c])))));
            // Each row has its own picture (none when the icon does not exist).
            int icon = static_cast<std::uint16_t>(std::atoi(VariantToString(rs.Collect("Icon")).c_str()));
            QPixmap pixmap(
                QString::fromStdString(GetExeDir() + "/Pic/Icons/tree" + std::to_string(icon) + ".png"));
            // A null pixmap is stored too, so that index i here stays the picture of table row i.
            m_treeImages.push_back(pixmap);
            ++i;
            rs.MoveNext();
        }
        rs.Close();
    } catch (const CDbError& e) {
        // Rows read before the error stay in the table and are still built into the tree; i counts
        // those that were completed.
        ShowDbWarning(GetSafeHwnd(), e.Description() + Format(GetLangText(39002), i), GetLangText(39003));
    }
}

// Searches depth first, the item itself before its children. Where names repeat, the first match
// in that order wins, so children naming such a parent all gather under it.
QTreeWidgetItem* CVrmPrjDlg::FindTreeItem(const std::string& name, QTreeWidgetItem* item) const {
    if (!item)
        return nullptr;
    if (item->text(0).toStdString() == name)
        return item;
    for (int c = 0; c < item->childCount(); ++c)
        if (QTreeWidgetItem* found = FindTreeItem(name, item->child(c)))
            return found;
    return nullptr;
}

void CVrmPrjDlg::BuildNavigateTree() {
    QTreeWidget* tree = Tree();
    auto* nodes = Item<QTableWidget>(kNodeList);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    // A single pass in row order: a parent has to stand in an earlier row than its children to be
    // found.
    for (int i = 0; i < nodes->rowCount(); ++i) {
        auto cell = [&](int c) {
            return nodes->item(i, c) ? nodes->item(i, c)->text().toStdString() : std::string();
        };
        const std::string name = cell(1), data = cell(2), parentName = cell(3);
        QTreeWidgetItem* parent = parentName == "--" ? root : FindTreeItem(parentName, root);
        if (!parent)
            continue; // its parent comes later, or does not exist
        auto* item = new QTreeWidgetItem(parent, QStringList(QString::fromStdString(name)));
        // A load that broke off within a row leaves that row without a picture, hence the size
        // check.
        if (i < static_cast<int>(m_treeImages.size()) && !m_treeImages[static_cast<std::size_t>(i)].isNull())
            item->setIcon(0, QIcon(m_treeImages[static_cast<std::size_t>(i)]));
        // Empty or non-numeric text becomes 0, which opens no page.
        item->setData(0, Qt::UserRole, std::atoi(data.c_str()));
    }
    if (root)
        root->setExpanded(true);
}

void CVrmPrjDlg::RebuildNavigateTree() {
    LoadNavigateTree();
    QTreeWidget* tree = Tree();
    // Clearing first makes the new root top-level item 0, where BuildNavigateTree looks for it.
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, QStringList(QString::fromStdString(g_DriveModel)));
    root->setData(0, Qt::UserRole, 0);
    BuildNavigateTree();
}

void CVrmPrjDlg::ExpandAllItems(QTreeWidgetItem* item) {
    if (!item || item->childCount() == 0)
        return;
    for (int c = 0; c < item->childCount(); ++c)
        ExpandAllItems(item->child(c));
    item->setExpanded(true);
}

void CVrmPrjDlg::OnTreeDblClk(QTreeWidgetItem* item) {
    if (!item)
        return;
    const std::string text = item->text(0).toStdString();
    // Expands the whole tree from the root, then goes on: a non-zero number on this item still
    // takes effect below.
    if (text == GetLangText(40208) || text == "Dirver")
        ExpandAllItems(Tree()->topLevelItem(0));
    const int data = item->data(0, Qt::UserRole).toInt();
    if (data == 0)
        return;
    if (data == -1) {
        MessageBoxExW(GetSafeHwnd(), GetLangText(39111), GetLangText(39110), MB_ICONWARNING, GetLangId());
        return;
    }
    OpenPage(data);
}
