#pragma once
// A settings page opened from the main window's page factory on a simulated drive, and what a user
// does with its controls.
#include "app/App.h"
#include "app/MainWindow.h"
#include "app/PageBase.h"
#include "app/ui/ProgramFolder.h"
#include "core/ArbiterFixture.h"
#include "core/DriveState.h"
#include "params/ParamAddress.h"
#include "sim/MainDrive.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testutil {

class DrivePage {
public:
    // The program's language: 9 English, 4 Chinese.
    explicit DrivePage(int language = 9) : folder(language) {}
    ~DrivePage() { Close(); }

    // A drive of `identity`, set up further by `before` once it serves; then the page `pageId` is
    // opened as the tree or the toolbar would open it. Null when the factory made none.
    template <typename Page>
    Page* Open(int pageId, const sim::DriveIdentity& identity = {},
               const std::function<void()>& before = nullptr) {
        main = std::make_unique<sim::MainDrive>(drive, identity);
        g_DriveType = identity.driveType;
        RegisterTarnwellPages();
        window = ShowMainWindow();
        OpenArbiter(g_MultiConnect, folder.dir, drive);
        g_MultiConnect.m_pLink->SetCurrentUseMode(USE_MODE_ONLINE);
        if (before)
            before();
        window->OpenPage(pageId);
        return dynamic_cast<Page*>(window->FindPage(pageId));
    }
    void Close() {
        if (!main)
            return;
        window.reset();
        CloseArbiter(g_MultiConnect);
        main.reset();
        drive.Stop();
        g_DriveType = 0;
    }

    // The value of Pr g.nn on the drive, and setting it (the other planes kept, but for limits
    // widened to hold the value: a drive keeps its values within its limits).
    int Pr(int group, int number) const { return main->Parameter(64 * group + number).value; }
    void SetPr(int group, int number, int value) {
        sim::ParameterPlanes p = main->Parameter(64 * group + number);
        p.value = value;
        p.minimum = std::min(p.minimum, value);
        p.maximum = std::max(p.maximum, value);
        main->SetParameter(64 * group + number, p);
    }
    // A value of Pr g.nn within the drive's limits near `wanted`, other than the one it holds.
    int WithinLimits(int group, int number, int wanted) const {
        const sim::ParameterPlanes p = main->Parameter(64 * group + number);
        const int value = std::clamp(wanted, p.minimum, p.maximum);
        if (value != p.value)
            return value;
        return value < p.maximum ? value + 1 : value - 1;
    }
    // A 32-bit register by its address (a parameter's odd register, an object register).
    int At(unsigned short address) const { return main->Object(address); }
    void SetAt(unsigned short address, int value) { main->SetObject(address, value); }

    // The user types into an edit, picks a list item, clicks a button or radio button.
    static void Type(platform::gui::CDialogBase& page, int id, const std::string& text) {
        auto* edit = page.Item<QLineEdit>(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setText(QString::fromStdString(text));
    }
    static void Pick(platform::gui::CDialogBase& page, int id, int item) {
        auto* combo = page.Item<QComboBox>(id);
        ASSERT_NE(combo, nullptr) << id;
        combo->setCurrentIndex(item);
        emit combo->activated(item);
    }
    static void Click(platform::gui::CDialogBase& page, int id) {
        auto* button = page.Item<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    static int Selected(const platform::gui::CDialogBase& page, int id) {
        return page.Item<QComboBox>(id)->currentIndex();
    }
    static bool Checked(const platform::gui::CDialogBase& page, int id) {
        return page.IsDlgButtonChecked(id) == platform::gui::BST_CHECKED;
    }

    // Every label of the page (its child pages included) shows its text whole.
    static void ExpectLabelsWhole(const QWidget& page) {
        for (const QLabel* label : page.findChildren<QLabel*>()) {
            if (label->text().isEmpty() || label->wordWrap())
                continue;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                << label->text().toStdString();
        }
    }

    // Opens each page from its node of the navigation tree, as a double click does.
    void ExpectOpenFromTree(const std::vector<int>& pageIds) {
        window->RebuildNavigateTree();
        for (int id : pageIds) {
            QTreeWidgetItem* node = nullptr;
            for (QTreeWidgetItemIterator it(window->Tree()); *it; ++it)
                if ((*it)->data(0, Qt::UserRole).toInt() == id)
                    node = *it;
            ASSERT_NE(node, nullptr) << id;
            window->OnTreeDblClk(node);
            EXPECT_NE(window->FindPage(id), nullptr) << id;
        }
    }

    // The text of a confirm's warning `text` naming the values at `fields`: the entries that are no
    // number (text 39141) or the values the drive did not answer for.
    static std::string Warning(int text, const std::vector<unsigned short>& fields = {}) {
        return text == 39141 ? ConfirmWarningText({text, 0, fields, {}, {}})
                             : ConfirmWarningText({text, 0, {}, fields, {}});
    }
    // The same naming the values at `fields` that the drive refused.
    static std::string Refused(int text, const std::vector<unsigned short>& fields) {
        return ConfirmWarningText({text, 0, {}, {}, fields});
    }

    // The only box shown was the question whether to save the parameters.
    bool AskedToSave() const {
        return folder.boxes.size() == 1 && folder.boxes[0].caption == GetLangText(39160);
    }

    ProgramFolder folder;
    sim::DriveSim drive;
    std::unique_ptr<sim::MainDrive> main;
    std::unique_ptr<CVrmPrjDlg> window;
};

} // namespace testutil
