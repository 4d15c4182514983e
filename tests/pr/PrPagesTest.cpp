// The control, path and parameter list pages on an image of their own, hosted as the PR window
// hosts them, with the program's database and texts: what they show, what they refuse and what
// they store.
#include "app/SettingPage.h"
#include "app/lists/ListSupport.h"
#include "app/lists/PrParameterEditListCtrl.h"
#include "app/ui/ProgramFolder.h"
#include "core/DriveState.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "pr/PrControlSetting.h"
#include "pr/PrParameter.h"
#include "pr/PrParameterManage.h"
#include "pr/PrPathSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class TestHost : public CPrPageHost {
public:
    CPrParameter& PrParameter() override { return image; }
    bool IsBusy() const override { return false; }
    void PostPrRefresh() override { ++refreshes; }

    CPrParameter image;
    int refreshes = 0;
};

// A page of the PR window, created over a window of its own as the PR window creates it.
template <typename Page> class HostedPage {
public:
    explicit HostedPage(int language = 9) : folder(language), window(1, 480, 270), children(window) {
        host.image.Init();
        page = std::make_unique<Page>(host);
        window.Create(nullptr);
        children.Create(*page, QRect(0, 0, 800, 460));
        children.Show(page.get());
        window.show();
    }
    ~HostedPage() {
        page.reset();
        g_HiddenParameterMode = 0;
    }

    std::string Text(int id) const { return page->GetDlgItemText(id); }
    void Type(int id, const std::string& text) {
        page->template Item<QLineEdit>(id)->setText(QString::fromStdString(text));
    }

    testutil::ProgramFolder folder;
    TestHost host;
    platform::gui::CDialogBase window;
    CChildPageHost children;
    std::unique_ptr<Page> page;
};

// The cells of a path table row.
PrPathRowText RowOf(const CPrPathSetting& page, int row) {
    return page.Rows().at(static_cast<std::size_t>(row));
}

} // namespace

TEST(PrControlPage, ShowsTheImageAndStoresOnlyWhatItShows) {
    HostedPage<CPrControlSetting> p;
    CPrParameter& image = p.host.image;
    image.Set32(REG_PR_CONTROL, 0x7FF0 | 0x1 | 0x4);
    image.Set32(REG_PR_HOMING_MODE, 0xFE00 | (9 << 2) | 0x100 | 0x1); // method 9: no entry
    image.Set32(REG_PR_SOFT_LIMIT_NEG, -250000);
    image.Set32(REG_PR_HOMING_HIGH_SPEED, 1500);
    p.page->Refresh();

    EXPECT_TRUE(p.page->IsDlgButtonChecked(CPrControlSetting::IDC_BOTH_EDGES));
    EXPECT_FALSE(p.page->IsDlgButtonChecked(CPrControlSetting::IDC_RISING_EDGE));
    EXPECT_TRUE(p.page->IsDlgButtonChecked(CPrControlSetting::IDC_HOME_AT_POWER_UP));
    EXPECT_FALSE(p.page->IsDlgButtonChecked(CPrControlSetting::IDC_SOFT_LIMIT));
    EXPECT_FALSE(p.page->GetDlgItem(CPrControlSetting::IDC_LIMIT_NEG)->isEnabled());
    EXPECT_EQ(p.page->Item<QComboBox>(CPrControlSetting::IDC_HOMING_METHOD)->currentIndex(), -1);
    EXPECT_TRUE(p.page->IsDlgButtonChecked(CPrControlSetting::IDC_FORWARD));
    EXPECT_TRUE(p.page->IsDlgButtonChecked(CPrControlSetting::IDC_Z_PULSE));
    EXPECT_EQ(p.Text(CPrControlSetting::IDC_LIMIT_NEG), "-250000");
    EXPECT_EQ(p.Text(CPrControlSetting::IDC_HIGH_SPEED), "1500");

    // The user turns the soft limit on and the trigger to the rising edge, and types a speed
    // followed by letters: refused, naming the field, and nothing is stored.
    p.page->Item<QAbstractButton>(CPrControlSetting::IDC_SOFT_LIMIT)->click();
    EXPECT_TRUE(p.page->GetDlgItem(CPrControlSetting::IDC_LIMIT_NEG)->isEnabled());
    p.page->Item<QAbstractButton>(CPrControlSetting::IDC_RISING_EDGE)->click();
    p.Type(CPrControlSetting::IDC_LOW_SPEED, "12rpm");
    const CPrParameter before = image;
    p.page->Store();
    ASSERT_EQ(p.folder.boxes.size(), 1u);
    EXPECT_EQ(p.folder.boxes[0].text, GetLangText(44005) + "\r\n" + GetLangText(39141));
    EXPECT_EQ(p.folder.boxes[0].caption, GetLangText(39128));
    EXPECT_TRUE(image == before);
    // Mended, the page stores: the method without a selection keeps its bits, the bits above 8 go.
    p.folder.boxes.clear();
    p.Type(CPrControlSetting::IDC_LOW_SPEED, "12");
    p.page->Store();
    EXPECT_TRUE(p.folder.boxes.empty());
    EXPECT_EQ(image.Get32(REG_PR_CONTROL), 0x7FF0 | 0x2 | 0x4);
    EXPECT_EQ(image.Get32(REG_PR_HOMING_MODE), (9 << 2) | 0x100 | 0x1);
    EXPECT_EQ(image.Get32(REG_PR_HOMING_LOW_SPEED), 12);
    EXPECT_EQ(image.Get32(REG_PR_SOFT_LIMIT_NEG), -250000);

    // A method picked replaces the field.
    p.page->Item<QComboBox>(CPrControlSetting::IDC_HOMING_METHOD)->setCurrentIndex(4);
    p.page->Store();
    EXPECT_EQ(image.Get32(REG_PR_HOMING_MODE), (4 << 2) | 0x100 | 0x1);
}

TEST(PrControlPage, RefusesAValueOutOfRangeAndStoresNothing) {
    HostedPage<CPrControlSetting> p;
    CPrParameter& image = p.host.image;
    image.Set32(REG_PR_HOMING_HIGH_SPEED, 100);
    image.Set32(REG_PR_STOP_TIME, 50);
    p.page->Refresh();
    p.Type(CPrControlSetting::IDC_HIGH_SPEED, "6001");
    p.Type(CPrControlSetting::IDC_STOP_TIME, "70");
    const CPrParameter before = image;

    EXPECT_FALSE(p.page->Validate());
    p.page->Store();
    EXPECT_TRUE(image == before);
    ASSERT_EQ(p.folder.boxes.size(), 2u);
    EXPECT_EQ(p.folder.boxes[0].text, Format(GetLangText(39132), GetLangText(44004), 1, 6000));
    EXPECT_EQ(p.folder.boxes[0].caption, GetLangText(39130));
    EXPECT_EQ(p.Text(CPrControlSetting::IDC_HIGH_SPEED), "6001"); // the user's text stays

    // A position edit without a number is refused too, naming the edit.
    p.Type(CPrControlSetting::IDC_HIGH_SPEED, "6000");
    p.Type(CPrControlSetting::IDC_ORIGIN, "abc");
    EXPECT_FALSE(p.page->Validate());
    EXPECT_EQ(p.folder.boxes.back().text, GetLangText(44091) + "\r\n" + GetLangText(39141));
    p.Type(CPrControlSetting::IDC_ORIGIN, "-7");
    EXPECT_TRUE(p.page->Validate());
}

TEST(PrPathPage, ShowsAtMostSixteenPathsOfTheImage) {
    HostedPage<CPrPathSetting> p;
    CPrParameter& image = p.host.image;
    p.page->Refresh();
    EXPECT_EQ(p.page->m_PathList->rowCount(), 0);
    p.page->NewPaths();
    ASSERT_EQ(p.page->m_PathList->rowCount(), 16);
    EXPECT_EQ(RowOf(*p.page, 15), (PrPathRowText{"15", "0000H:_,END", "0", "0", "0", "0", "0", "0x00"}));

    image.Set32(REG_PR_PATH_COUNT, 3);
    image.Set32(PrPathRegister(1, PR_PATH_MODE), 0x4521);
    image.Set32(PrPathRegister(1, PR_PATH_POSITION), -1000);
    image.Set32(PrPathRegister(1, PR_PATH_SPEED), 300);
    image.Set32(PrPathRegister(1, PR_PATH_DELAY), 70000);
    image.Set32(PrPathByteRegister(1), 0x1F);
    p.page->Refresh();
    ASSERT_EQ(p.page->m_PathList->rowCount(), 3);
    EXPECT_EQ(RowOf(*p.page, 1),
              (PrPathRowText{"1", "4521H:_,P,ABS,CJ 5", "-1000", "300", "0", "0", "70000", "0x1F"}));
    p.page->NewPaths();
    EXPECT_EQ(p.page->m_PathList->rowCount(), 3);

    image.Set32(REG_PR_PATH_COUNT, 40);
    p.page->Refresh();
    EXPECT_EQ(p.page->m_PathList->rowCount(), 16);
}

TEST(PrPathPage, ValidatesEveryRowThatStoreWouldStore) {
    HostedPage<CPrPathSetting> p;
    // The drive reports no paths: the new table's rows are checked all the same.
    p.page->NewPaths();
    CPrPathEditListCtrl& list = *p.page->m_PathList;
    list.EditCell(2, 3);
    ASSERT_TRUE(list.m_bEditing);
    list.m_Edit->setText("6001");
    // The edit still open is taken before the check.
    EXPECT_FALSE(p.page->Validate());
    ASSERT_EQ(p.folder.boxes.size(), 1u);
    EXPECT_EQ(p.folder.boxes[0].text, "Path 2 [2,3]," + GetLangText(39130));
    EXPECT_EQ(CellText(&list, 2, 3), "6001");

    SetCellText(&list, 2, 3, "-6000");
    SetCellText(&list, 5, 6, "5 s");
    EXPECT_FALSE(p.page->Validate());
    EXPECT_EQ(p.folder.boxes.back().text, "Path 5 [5,6]," + GetLangText(39141));
    EXPECT_EQ(p.folder.boxes.back().caption, GetLangText(39128));
    SetCellText(&list, 5, 6, "5");
    EXPECT_TRUE(p.page->Validate());
}

TEST(PrPathPage, StoreWritesTheRowsAndLeavesTheRest) {
    HostedPage<CPrPathSetting> p;
    CPrParameter& image = p.host.image;
    image.Set32(REG_PR_PATH_COUNT, 2);
    for (int path = 0; path < 3; ++path)
        for (int v = 0; v < PR_PATH_VALUES; ++v)
            image.Set32(PrPathRegister(path, v), 100 * path + v + 1);
    image.Set32(PrPathByteRegister(0), 0x44);
    image.Set32(PrPathByteRegister(2), 0x55);
    p.page->Refresh();
    CPrPathEditListCtrl& list = *p.page->m_PathList;

    // Delete on row 0, "1F" as row 1's byte.
    list.m_HitRow = 0;
    list.OnDelete();
    SetCellText(&list, 1, 7, "1F");
    p.page->Store();
    for (int v : {PR_PATH_MODE, PR_PATH_POSITION, PR_PATH_SPEED, PR_PATH_ACC, PR_PATH_DEC, PR_PATH_DELAY})
        EXPECT_EQ(image.Get32(PrPathRegister(0, v)), 0) << v;
    // Values 1 and 7 are no cells of the table: they keep the image's values.
    EXPECT_EQ(image.Get32(PrPathRegister(0, PR_PATH_RESERVED1)), 2);
    EXPECT_EQ(image.Get32(PrPathRegister(0, PR_PATH_RESERVED7)), 8);
    EXPECT_EQ(image.Get32(PrPathByteRegister(0)), 0);
    EXPECT_EQ(image.Get32(PrPathByteRegister(1)), 0x1F);
    // Path 2 is no row of the table.
    EXPECT_EQ(image.Get32(PrPathRegister(2, PR_PATH_SPEED)), 204);
    EXPECT_EQ(image.Get32(PrPathByteRegister(2)), 0x55);

    // A cell that is no number leaves the image's value (the tab change stores unchecked).
    SetCellText(&list, 1, 3, "fast");
    p.page->Store();
    EXPECT_EQ(image.Get32(PrPathRegister(1, PR_PATH_SPEED)), 104);
}

TEST(PrPathPage, CopyPasteAndDeleteWorkOnRowsOfTheTable) {
    HostedPage<CPrPathSetting> p;
    CPrParameter& image = p.host.image;
    image.Set32(REG_PR_PATH_COUNT, 4);
    image.Set32(PrPathRegister(3, PR_PATH_MODE), 0x0042);
    image.Set32(PrPathRegister(3, PR_PATH_SPEED), -300);
    p.page->Refresh();
    CPrPathEditListCtrl& list = *p.page->m_PathList;

    list.m_HitRow = 1;
    list.OnPaste(); // nothing copied yet
    EXPECT_EQ(CellText(&list, 1, 1), "0000H:_,END");

    list.m_HitRow = 3;
    list.OnCopy();
    list.m_HitRow = 1;
    list.OnPaste();
    EXPECT_EQ(RowOf(*p.page, 1),
              (PrPathRowText{"1", "0042H:_,V,INC,END", "0", "-300", "0", "0", "0", "0x00"}));

    // The copied row is gone after a refill with fewer rows: nothing to paste.
    image.Set32(REG_PR_PATH_COUNT, 2);
    p.page->Refresh();
    list.m_HitRow = 0;
    list.OnPaste();
    EXPECT_EQ(CellText(&list, 0, 1), "0000H:_,END");
    // A click below the last row hits none: Delete changes nothing.
    list.m_HitRow = -1;
    list.OnDelete();
    list.m_HitRow = 7;
    list.OnDelete();
    EXPECT_EQ(list.rowCount(), 2);
}

TEST(PrPathPage, ModeEditorComposesTheWordAndKeepsFieldsItCannotShow) {
    HostedPage<CPrPathSetting> p;
    CPrParameter& image = p.host.image;
    image.Set32(REG_PR_PATH_COUNT, 2);
    image.Set32(PrPathRegister(0, PR_PATH_MODE), 0x4521);
    image.Set32(PrPathRegister(1, PR_PATH_MODE), 0xEA05); // type 5, target 0x2A, bit 15
    p.page->Refresh();
    CPrPathEditListCtrl& list = *p.page->m_PathList;

    list.EditCell(0, 0); // column 0: nothing
    EXPECT_EQ(list.m_ModeEditor, nullptr);

    list.EditCell(0, 1);
    ASSERT_NE(list.m_ModeEditor, nullptr);
    CPrPathMode& editor = *list.m_ModeEditor;
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.GetDlgItemText(CPrPathMode::IDC_PATH_NUMBER), "0");
    EXPECT_EQ(editor.Item<QComboBox>(CPrPathMode::IDC_TYPE)->currentIndex(), 1);
    EXPECT_EQ(editor.Item<QComboBox>(CPrPathMode::IDC_TARGET)->currentIndex(), 5);
    EXPECT_TRUE(editor.GetDlgItem(CPrPathMode::IDC_TARGET)->isEnabled());
    // Jump off: the target and the overlap are disabled.
    editor.Item<QAbstractButton>(CPrPathMode::IDC_JUMP)->click();
    EXPECT_FALSE(editor.GetDlgItem(CPrPathMode::IDC_TARGET)->isEnabled());
    editor.Item<QComboBox>(CPrPathMode::IDC_COMMAND)->setCurrentIndex(3);
    list.EndModeEdit();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(CellText(&list, 0, 1), "05E1H:_,P,CAP,END");

    list.EditCell(1, 1);
    EXPECT_EQ(editor.Item<QComboBox>(CPrPathMode::IDC_TYPE)->currentIndex(), -1);
    EXPECT_EQ(editor.Item<QComboBox>(CPrPathMode::IDC_TARGET)->currentIndex(), -1);
    editor.Item<QAbstractButton>(CPrPathMode::IDC_INTERRUPT)->click();
    list.EndModeEdit();
    EXPECT_EQ(CellText(&list, 1, 1), FormatPrModeWord(0xEA15));

    // Escape closes the editor without taking its word; Enter takes it.
    list.EditCell(1, 1);
    editor.Item<QAbstractButton>(CPrPathMode::IDC_INTERRUPT)->click();
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible());
    list.EndModeEdit();
    EXPECT_EQ(CellText(&list, 1, 1), FormatPrModeWord(0xEA15));
    list.EditCell(1, 1);
    editor.Item<QComboBox>(CPrPathMode::IDC_COMMAND)->setCurrentIndex(1);
    QTest::keyClick(editor.GetDlgItem(CPrPathMode::IDC_COMMAND), Qt::Key_Return);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(CellText(&list, 1, 1), FormatPrModeWord(0xEA55));

    p.page->Store();
    EXPECT_EQ(image.Get32(PrPathRegister(0, PR_PATH_MODE)), 0x05E1);
    EXPECT_EQ(image.Get32(PrPathRegister(1, PR_PATH_MODE)), static_cast<int>(0xFFFFEA55u));
}
TEST(PrParameterListPage, ListsTheTableWithTheImagesValues) {
    HostedPage<CPrParameterManage> p;
    CPrParameter& image = p.host.image;
    // Pr8.01 visible and hexadecimal with its planes; Pr8.15 visible and decimal; others hidden.
    const unsigned hexReg = REG_PR_PATH_COUNT, decReg = REG_PR_HOMING_HIGH_SPEED;
    image.Set32(hexReg, 31);
    image.SetWord(PR_PLANE_MAX, hexReg, 0x20);
    image.SetWord(PR_PLANE_MIN, hexReg, 0);
    image.SetWord(PR_PLANE_DEFAULT, hexReg, 0x10);
    image.SetWord(PR_PLANE_ATTRIBUTE, hexReg, 0x41);
    image.Set32(decReg, 1500);
    image.SetWord(PR_PLANE_ATTRIBUTE, decReg, 0x40);
    p.page->Refresh();

    CPrParameterEditListCtrl& list = *p.page->m_ParameterList;
    ASSERT_EQ(list.rowCount(), 2) << "PrParameterTable must name Pr8.01 and Pr8.15";
    EXPECT_EQ(CellText(&list, 0, 0), std::to_string(hexReg));
    EXPECT_EQ(CellText(&list, 0, 3), "0x1F");
    EXPECT_EQ(CellText(&list, 0, 4), "0x0~0x20");
    EXPECT_EQ(CellText(&list, 0, 5), "0x10");
    EXPECT_EQ(CellText(&list, 1, 3), "1500");
    EXPECT_EQ(CellText(&list, 1, 4), "0~0"); // planes never read
    EXPECT_FALSE(CellText(&list, 1, 2).empty());

    // Hidden mode lists every named row.
    g_HiddenParameterMode = -1;
    p.page->Refresh();
    EXPECT_GT(list.rowCount(), 2);
    EXPECT_TRUE(p.folder.boxes.empty());
}
