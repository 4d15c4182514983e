// The I/O function editor over the parameter list, end to end on the simulated ZEL drive: every 16
// bits of an I/O function register as the drive holds them (bit 15 too), and the function list
// showing the function a value holds, or none.
#include "ZelPageFixture.h"
#include "brellix/ZelRegisters.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace brellix;
using testutil::Pump;
using testutil::WaitFor;

class BrellixIoFunctions : public testutil::ZelPageTest {
protected:
    void Open() {
        Start();
        dlg->ShowPage(MAIN_PAGE_PARAMETER);
        ASSERT_EQ(dlg->ShownPage(), MAIN_PAGE_PARAMETER);
    }
    CListCtrlExt& List() { return *dlg->m_ParameterManage.m_List; }
    CIOSettings& Editor() { return List().m_IoSettings; }
    QComboBox& Functions() { return *Editor().Item<QComboBox>(1069); }
    int Row(int address) {
        for (int row = 0; row < List().rowCount(); ++row)
            if (List().CellText(row, 0) == std::to_string(address))
                return row;
        return -1;
    }
    void Read() {
        dlg->m_ParameterManage.OnRead();
        ASSERT_TRUE(WaitFor([&] { return !dlg->m_ParameterManage.IsBusy(); }, 10000));
        Pump();
    }
    std::string ListValue(int address) { return List().CellText(Row(address), 3); }
    void OpenEditor(int address) {
        List().OpenIoSettings(Row(address));
        ASSERT_TRUE(Editor().isVisible());
    }
    // Typed into the hexadecimal field key by key, as the user types it.
    void Type(const char* text) {
        auto* edit = Editor().Item<QLineEdit>(1068);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void Ok() {
        QTest::mouseClick(Editor().GetDlgItem(1073), Qt::LeftButton);
        Pump();
    }
};

// A value with bit 15 set is the register's 16 bits: the list shows it unsigned, the editor shows
// its four hexadecimal digits, and OK takes it and what the controls make of it.
TEST_F(BrellixIoFunctions, EverySixteenBitValueIsTakenAsTheDriveHoldsIt) {
    Open();
    drive->Registers().Set(105, 0x8314);
    Read();
    EXPECT_EQ(ListValue(105), "33556"); // not -31980
    OpenEditor(105);
    EXPECT_EQ(Editor().GetDlgItemText(1068), "8314"); // not FFFF8314
    Editor().SetValue(-31980); // the same 16 bits, as a signed cell would hold them
    EXPECT_EQ(Editor().GetDlgItemText(1068), "8314");
    EXPECT_EQ(Functions().currentText().toStdString(), GetLangText(40024));
    EXPECT_EQ(Editor().IsDlgButtonChecked(1071), platform::gui::BST_CHECKED);
    EXPECT_EQ(Editor().Item<QComboBox>(1070)->currentText(), "3:4ms");
    Editor().Item<QRadioButton>(1072)->click();
    EXPECT_EQ(Editor().GetDlgItemText(1068), "8394");
    Ok();
    EXPECT_FALSE(Editor().isVisible());
    EXPECT_EQ(drive->Registers().Get(105), 0x8394);
    EXPECT_EQ(ListValue(105), "33684");
    // Opened again, the value is the one the list holds; the largest value is taken too.
    OpenEditor(105);
    EXPECT_EQ(Editor().GetDlgItemText(1068), "8394");
    Type("FFFF");
    Ok();
    EXPECT_EQ(drive->Registers().Get(105), 0xFFFF);
    Read();
    EXPECT_EQ(ListValue(105), "65535");
    EXPECT_TRUE(Boxes().empty());
}

// The function list shows the function the value holds, or none: never one it does not hold.
// A change of the connection or the filter time then keeps the value's function code.
TEST_F(BrellixIoFunctions, TheFunctionListShowsTheFunctionTheValueHoldsOrNone) {
    Open();
    drive->Registers().Set(105, 0x300); // function code 0: no function
    Read();
    OpenEditor(105);
    EXPECT_EQ(Functions().currentIndex(), -1);
    EXPECT_EQ(Functions().currentText(), "");
    const struct {
        const char* typed;
        int item; // the text id shown, 0: none
    } cases[] = {
        {"0314", 40024},
        {"0592", 0}, // 0x12, which no item of this drive carries ("059" shows 19)
        {"319", 40028},
        {"300", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(c.typed);
        EXPECT_EQ(Functions().currentText().toStdString(), c.item ? GetLangText(c.item) : std::string());
    }
    Type("0592");
    Editor().Item<QRadioButton>(1071)->click(); // A connection: bit 7 clear
    EXPECT_EQ(Editor().m_nValue, 0x512);
    EXPECT_EQ(Functions().currentIndex(), -1);
    Ok();
    EXPECT_EQ(drive->Registers().Get(105), 0x512);
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
