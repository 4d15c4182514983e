// The object tool and the register tool on a simulated drive, opened from the main window's menu
// as a user does: start values and texts in both languages, the register tool's hidden memory
// area, peeks and memory reads once per press or continuously, objects written and read by key,
// texts that are not hexadecimal (or decimal) refused before anything is sent, and failed
// transfers shown as such rather than as another register's or object's value.
#include "objdict/ObjDicRegisterTool.h"
#include "objdict/ObjDicTool.h"

#include "app/widgets/MenuDef.h"
#include "app/widgets/MenuIds.h"
#include "common/EventLoop.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "link/QVCOM.h"
#include "objdict/ObjDicToolInput.h"
#include "params/ui/DrivePageFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using sim::MainDrive;

class ObjDicTools : public testing::Test, public testutil::DrivePage {
protected:
    explicit ObjDicTools(int language = 9) : DrivePage(language) {}

    // The page opened from its menu command, on a drive whose tool registers work.
    template <typename Page>
    Page* OpenTool(int command, int pageId, const std::function<void()>& before = nullptr) {
        Open<CMyDialogEx>(0, {}, [&] {
            main->EnableOdTools();
            if (before)
                before();
        });
        std::map<int, QAction*> actions;
        for (QAction* top : window->findChild<QMenuBar*>()->actions())
            if (top->menu())
                for (QAction* item : top->menu()->actions())
                    actions[CommandIdOf(item)] = item;
        if (!actions.count(command))
            return nullptr;
        actions[command]->trigger();
        return dynamic_cast<Page*>(window->FindPage(pageId));
    }
    CObjDicRegisterTool* OpenRegisterTool(const std::function<void()>& before = nullptr) {
        regTool = OpenTool<CObjDicRegisterTool>(ID_REGISTER_TOOL, CObjDicRegisterTool::kPageId, before);
        return regTool;
    }
    CObjDicTool* OpenObjectTool(const std::function<void()>& before = nullptr) {
        objTool = OpenTool<CObjDicTool>(ID_OBJECT_DICT_TOOL, CObjDicTool::kPageId, before);
        return objTool;
    }

    // The user types into an edit (which tells the page, as typing does).
    static void Edit(CMyDialogEx& page, int id, const std::string& text) {
        auto* edit = page.Item<QLineEdit>(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setText(QString::fromStdString(text));
        emit edit->textEdited(edit->text());
    }
    static std::string Text(const CMyDialogEx& page, int id) { return page.GetDlgItemText(id); }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& b : folder.boxes)
            texts.push_back(b.text);
        return texts;
    }

    // An object of the drive's store by index and subindex.
    std::int32_t ObjectValue(std::uint16_t index, std::uint16_t sub) const {
        const auto object = main->Objects().FindObject(index, sub);
        EXPECT_TRUE(object) << std::hex << index;
        return object ? main->Objects().Value(*object) : 0;
    }
    void SetObjectValue(std::uint16_t index, std::uint16_t sub, std::int32_t value) {
        main->Objects().SetValue(*main->Objects().FindObject(index, sub), value);
    }

    // A continuous reading whose key or address the drive does not take stops: a silent drive
    // would hold the window in the link's time-outs every tick.
    void ExpectReadingStopsOnRefusedWrite(CMyDialogEx& page, std::uint16_t refused, int box, int timer) {
        main->FailRegister(refused, MainDrive::Access::Write);
        Click(page, box);
        ASSERT_TRUE(page.HasTimer(timer));
        EXPECT_TRUE(testutil::WaitFor([&] { return !page.HasTimer(timer); }, 10000)) << refused;
        main->MendAllRegisters();
    }

    CObjDicRegisterTool* regTool = nullptr;
    CObjDicTool* objTool = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Register tool

TEST_F(ObjDicTools, RegisterToolOpensSmallAndFiveClicksOpenItsMemoryArea) {
    ASSERT_TRUE(OpenRegisterTool());
    CObjDicRegisterTool& page = *regTool;
    EXPECT_EQ(page.windowTitle().toStdString(), GetLangText(43950));
    EXPECT_EQ(page.Item<QGroupBox>(IDC_REGT_REGISTER_GROUP)->title().toStdString(), GetLangText(43951));
    EXPECT_EQ(Text(page, IDC_REGT_ADDRESS), "0");
    EXPECT_EQ(Text(page, IDC_REGT_RAM_ADDRESS), "0");
    EXPECT_EQ(Text(page, IDC_REGT_RAM_LENGTH), "2");

    // Only the register area shows.
    QWidget* ramGroup = page.GetDlgItem(IDC_REGT_RAM_GROUP);
    EXPECT_EQ(page.height(), page.RegisterAreaHeight());
    EXPECT_GE(ramGroup->geometry().top(), page.height());
    EXPECT_FALSE(page.GetDlgItem(IDC_REGT_RAM_READ)->isVisibleTo(&page));
    EXPECT_LE(page.GetDlgItem(IDC_REGT_CONTINUOUS)->geometry().bottom(), page.height());

    auto* hidden = page.Item<QLabel>(IDC_REGT_HIDDEN);
    ASSERT_NE(hidden, nullptr);
    auto click = [&](int times) {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(hidden, Qt::LeftButton);
    };
    click(4);
    EXPECT_EQ(page.height(), page.RegisterAreaHeight());
    click(1);
    EXPECT_EQ(page.m_ClickCount, 5);
    EXPECT_EQ(page.height(), page.FullHeight());
    EXPECT_LE(ramGroup->geometry().bottom(), page.height());
    EXPECT_TRUE(page.GetDlgItem(IDC_REGT_RAM_READ)->isVisibleTo(&page));
    const QPoint opened = page.Frame()->pos();

    // Moved away, the tenth click brings it back; nothing makes it small again.
    page.Frame()->move(opened + QPoint(150, 90));
    click(4);
    EXPECT_EQ(page.Frame()->pos(), opened + QPoint(150, 90));
    click(1);
    EXPECT_EQ(page.Frame()->pos(), opened);
    EXPECT_EQ(page.height(), page.FullHeight());
    EXPECT_TRUE(folder.boxes.empty());
}

TEST_F(ObjDicTools, PeekShowsTheRegisterWidenedWithItsSignOncePerPress) {
    ASSERT_TRUE(OpenRegisterTool([&] { drive.Registers().Set(0x1234, 0x8001); }));
    CObjDicRegisterTool& page = *regTool;
    Edit(page, IDC_REGT_ADDRESS, "1234");
    Click(page, IDC_REGT_READ);
    ASSERT_TRUE(testutil::WaitFor([&] { return !Text(page, IDC_REGT_HEX).empty(); }, 2000));
    EXPECT_EQ(Text(page, IDC_REGT_HEX), "FFFF8001");
    EXPECT_EQ(Text(page, IDC_REGT_DECIMAL), "-32767");
    // One press, one read.
    EXPECT_FALSE(page.HasTimer(CObjDicRegisterTool::kTimerRegister));

    // A parameter register in lower case, and a positive value.
    drive.Registers().Set(0x00AB, 0x7FFF);
    Edit(page, IDC_REGT_ADDRESS, "ab");
    page.ReadRegister();
    EXPECT_EQ(Text(page, IDC_REGT_HEX), "7FFF");
    EXPECT_EQ(Text(page, IDC_REGT_DECIMAL), "32767");
    EXPECT_TRUE(folder.boxes.empty());
}

TEST_F(ObjDicTools, ContinuousReadsFollowTheDriveUntilUntickedHiddenOrRefused) {
    ASSERT_TRUE(OpenRegisterTool([&] { drive.Registers().Set(0x0100, 7); }));
    CObjDicRegisterTool& page = *regTool;
    Edit(page, IDC_REGT_ADDRESS, "100");
    Click(page, IDC_REGT_CONTINUOUS);
    ASSERT_TRUE(testutil::WaitFor([&] { return Text(page, IDC_REGT_DECIMAL) == "7"; }, 2000));
    drive.Registers().Set(0x0100, 8);
    ASSERT_TRUE(testutil::WaitFor([&] { return Text(page, IDC_REGT_DECIMAL) == "8"; }, 2000));

    // Unticked: the next tick is the last.
    Click(page, IDC_REGT_CONTINUOUS);
    EXPECT_TRUE(testutil::WaitFor([&] { return !page.HasTimer(CObjDicRegisterTool::kTimerRegister); }, 1500));

    // Hidden: the timer stops at its next tick, without a read.
    Click(page, IDC_REGT_CONTINUOUS);
    ASSERT_TRUE(page.HasTimer(CObjDicRegisterTool::kTimerRegister));
    page.hide();
    drive.Registers().Set(0x0100, 9);
    EXPECT_TRUE(testutil::WaitFor([&] { return !page.HasTimer(CObjDicRegisterTool::kTimerRegister); }, 1500));
    EXPECT_NE(Text(page, IDC_REGT_DECIMAL), "9");

    // A bad address stops the reading with its message.
    page.show();
    Click(page, IDC_REGT_READ);
    Edit(page, IDC_REGT_ADDRESS, "1G");
    ASSERT_TRUE(testutil::WaitFor([&] { return !folder.boxes.empty(); }, 2000));
    EXPECT_FALSE(page.HasTimer(CObjDicRegisterTool::kTimerRegister));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetLangText(TEXT_TOOL_BAD_ADDRESS)});
}

TEST_F(ObjDicTools, AddressesAndLengthsThatAreNotNumbersOfTheirKindSendNothing) {
    ASSERT_TRUE(OpenRegisterTool());
    CObjDicRegisterTool& page = *regTool;
    drive.Registers().Set(REG_PEEK_ADDRESS, 0x4321);
    main->SetObject(REG_RAM_ADDRESS, 0x55AA55AA);
    drive.Registers().Set(REG_RAM_LENGTH, 3);
    const std::size_t requestsBefore = drive.RequestCount();

    for (const char* text : {"", "12G4", "-1", "0x10", "1.5", "10000"}) {
        folder.boxes.clear();
        Edit(page, IDC_REGT_ADDRESS, text);
        page.ReadRegister();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetLangText(TEXT_TOOL_BAD_ADDRESS)}) << text;
        EXPECT_EQ(folder.boxes[0].caption, "");
        EXPECT_EQ(page.focusWidget(), page.GetDlgItem(IDC_REGT_ADDRESS)) << text;
    }
    // The memory area, opened by five clicks on its hidden static.
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(page.Item<QLabel>(IDC_REGT_HIDDEN), Qt::LeftButton);
    struct Case {
        const char *address, *length;
        int text, field;
    };
    const Case ram[] = {{"", "2", TEXT_TOOL_BAD_ADDRESS, IDC_REGT_RAM_ADDRESS},
                        {"-5", "2", TEXT_TOOL_BAD_ADDRESS, IDC_REGT_RAM_ADDRESS},
                        {"100000000", "2", TEXT_TOOL_BAD_ADDRESS, IDC_REGT_RAM_ADDRESS},
                        {"20001000", "0", TEXT_TOOL_BAD_LENGTH, IDC_REGT_RAM_LENGTH},
                        {"20001000", "5", TEXT_TOOL_BAD_LENGTH, IDC_REGT_RAM_LENGTH},
                        {"20001000", "2x", TEXT_TOOL_BAD_LENGTH, IDC_REGT_RAM_LENGTH}};
    for (const Case& c : ram) {
        folder.boxes.clear();
        Edit(page, IDC_REGT_RAM_ADDRESS, c.address);
        Edit(page, IDC_REGT_RAM_LENGTH, c.length);
        page.ReadRam();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetLangText(c.text)}) << c.address << ' ' << c.length;
        EXPECT_EQ(page.focusWidget(), page.GetDlgItem(c.field)) << c.address << ' ' << c.length;
    }
    EXPECT_EQ(drive.RequestCount(), requestsBefore);
    EXPECT_EQ(drive.Registers().Get(REG_PEEK_ADDRESS), 0x4321);
    EXPECT_EQ(main->Object(REG_RAM_ADDRESS), 0x55AA55AA);
    EXPECT_EQ(drive.Registers().Get(REG_RAM_LENGTH), 3);
}

TEST_F(ObjDicTools, MemoryReadsTheBytesAtAnAddressHeldWithTheMonitorAddress) {
    ASSERT_TRUE(OpenRegisterTool([&] { main->Tools().SetMemory(0x20001000, {0x78, 0x56, 0x34, 0x12}); }));
    CObjDicRegisterTool& page = *regTool;
    struct Case {
        const char *address, *length, *hex, *decimal;
        std::int32_t monitorAddress;
    };
    const Case cases[] = {
        {"20001000", "4", "12345678", "305419896", 0x20001000},
        {"20001000", "2", "5678", "22136", 0x20001000},
        {"20001002", "1", "34", "52", 0x20001002},
        // Unset bytes hold the low byte of their address.
        {"FFFFFFFF", "1", "FF", "255", -1},
        {"00000010", "3", "121110", "1184016", 0x10},
    };
    for (const Case& c : cases) {
        Edit(page, IDC_REGT_RAM_ADDRESS, c.address);
        Edit(page, IDC_REGT_RAM_LENGTH, c.length);
        page.ReadRam();
        EXPECT_EQ(Text(page, IDC_REGT_RAM_HEX), c.hex) << c.address << ' ' << c.length;
        EXPECT_EQ(Text(page, IDC_REGT_RAM_DECIMAL), c.decimal) << c.address << ' ' << c.length;
        // The memory address and the monitor address are one pair of registers.
        EXPECT_EQ(main->MonitorAddress(), c.monitorAddress) << c.address;
    }
    // Through the button and its timer as well.
    Edit(page, IDC_REGT_RAM_ADDRESS, "20001001");
    Edit(page, IDC_REGT_RAM_LENGTH, "2");
    Click(page, IDC_REGT_RAM_READ);
    EXPECT_TRUE(testutil::WaitFor([&] { return Text(page, IDC_REGT_RAM_HEX) == "3456"; }, 2000));
    EXPECT_TRUE(folder.boxes.empty());
}

TEST_F(ObjDicTools, FailedPeeksShowMinusOneNeverAnotherRegistersContent) {
    ASSERT_TRUE(OpenRegisterTool([&] {
        drive.Registers().Set(0x0200, 5);
        drive.Registers().Set(0x0300, 6);
    }));
    CObjDicRegisterTool& page = *regTool;
    Edit(page, IDC_REGT_ADDRESS, "200");
    page.ReadRegister();
    ASSERT_EQ(Text(page, IDC_REGT_DECIMAL), "5");

    // The address is not taken: the drive would still show register 0x200.
    main->FailRegister(REG_PEEK_ADDRESS, MainDrive::Access::Write);
    Edit(page, IDC_REGT_ADDRESS, "300");
    page.ReadRegister();
    EXPECT_EQ(Text(page, IDC_REGT_HEX), "FFFFFFFF");
    EXPECT_EQ(Text(page, IDC_REGT_DECIMAL), "-1");
    main->MendAllRegisters();

    main->FailRegister(REG_PEEK_VALUE, MainDrive::Access::Read);
    page.ReadRegister();
    EXPECT_EQ(Text(page, IDC_REGT_DECIMAL), "-1");
    main->MendAllRegisters();
    page.ReadRegister();
    EXPECT_EQ(Text(page, IDC_REGT_DECIMAL), "6");

    // Address FFFF not taken: the link's error, not the -1 it returns, tells it from the echo of
    // FFFF, and the drive's register 0x300 is not shown for it.
    main->FailRegister(REG_PEEK_ADDRESS, MainDrive::Access::Write);
    Edit(page, IDC_REGT_ADDRESS, "FFFF");
    page.ReadRegister();
    EXPECT_EQ(Text(page, IDC_REGT_DECIMAL), "-1");
    main->MendAllRegisters();
    drive.Registers().Set(0xFFFF, 0x0123);
    page.ReadRegister();
    EXPECT_EQ(Text(page, IDC_REGT_DECIMAL), "291"); // taken, FFFF is read

    // Memory: an address not taken shows -1 too.
    Edit(page, IDC_REGT_RAM_ADDRESS, "20");
    Edit(page, IDC_REGT_RAM_LENGTH, "1");
    page.ReadRam();
    ASSERT_EQ(Text(page, IDC_REGT_RAM_HEX), "20");
    main->FailRegister(REG_RAM_ADDRESS, MainDrive::Access::Write);
    Edit(page, IDC_REGT_RAM_ADDRESS, "21");
    page.ReadRam();
    EXPECT_EQ(Text(page, IDC_REGT_RAM_HEX), "FFFFFFFF");
    EXPECT_EQ(Text(page, IDC_REGT_RAM_DECIMAL), "-1");
    EXPECT_TRUE(folder.boxes.empty());
}

TEST_F(ObjDicTools, ContinuousReadsStopWhenTheDriveDoesNotTakeTheAddress) {
    ASSERT_TRUE(OpenRegisterTool());
    CObjDicRegisterTool& page = *regTool;
    const struct {
        std::uint16_t refused;
        int box, timer, hex;
    } areas[] = {
        {REG_PEEK_ADDRESS, IDC_REGT_CONTINUOUS, CObjDicRegisterTool::kTimerRegister, IDC_REGT_HEX},
        {REG_RAM_ADDRESS, IDC_REGT_RAM_CONTINUOUS, CObjDicRegisterTool::kTimerRam, IDC_REGT_RAM_HEX},
    };
    for (const auto& a : areas) {
        ExpectReadingStopsOnRefusedWrite(page, a.refused, a.box, a.timer);
        EXPECT_EQ(Text(page, a.hex), "FFFFFFFF");
    }
    EXPECT_TRUE(folder.boxes.empty());
}

// ---------------------------------------------------------------------------------------------
// Object tool

TEST_F(ObjDicTools, ObjectToolStartsOnItsObjectsAndWritesTheKeyThenTheValue) {
    ASSERT_TRUE(OpenObjectTool());
    CObjDicTool& page = *objTool;
    EXPECT_EQ(page.windowTitle().toStdString(), GetLangText(43971));
    const char* start[][3] = {{"6060", "00", "1"}, {"6041", "00", "2"}, {"6064", "00", "4"}};
    const int fields[][3] = {{IDC_ODT_WRITE_INDEX, IDC_ODT_WRITE_SUBINDEX, IDC_ODT_WRITE_LENGTH},
                             {IDC_ODT_READ1_INDEX, IDC_ODT_READ1_SUBINDEX, IDC_ODT_READ1_LENGTH},
                             {IDC_ODT_READ2_INDEX, IDC_ODT_READ2_SUBINDEX, IDC_ODT_READ2_LENGTH}};
    for (int a = 0; a < 3; ++a)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(Text(page, fields[a][c]), start[a][c]) << a << ' ' << c;

    // The value fields follow each other.
    Edit(page, IDC_ODT_WRITE_HEX, "FF");
    EXPECT_EQ(Text(page, IDC_ODT_WRITE_DECIMAL), "255");
    Edit(page, IDC_ODT_WRITE_DECIMAL, "-1");
    EXPECT_EQ(Text(page, IDC_ODT_WRITE_HEX), "FFFFFFFF");
    Edit(page, IDC_ODT_WRITE_DECIMAL, "-");
    EXPECT_EQ(Text(page, IDC_ODT_WRITE_HEX), "FFFFFFFF");
    Edit(page, IDC_ODT_WRITE_HEX, "1F");
    EXPECT_EQ(Text(page, IDC_ODT_WRITE_DECIMAL), "31");
    Edit(page, IDC_ODT_WRITE_HEX, "A"); // a mode the drive has (6060h takes -128..10)
    EXPECT_EQ(Text(page, IDC_ODT_WRITE_DECIMAL), "10");

    // The length field changes nothing.
    Edit(page, IDC_ODT_WRITE_LENGTH, "whatever");
    Click(page, IDC_ODT_WRITE);
    EXPECT_EQ(main->Object(REG_OD_WRITE_KEY), 0x60600000);
    EXPECT_EQ(main->Object(REG_OD_WRITE_VALUE), 10);
    EXPECT_EQ(Text(page, IDC_ODT_WRITE_ERROR), "");

    EXPECT_EQ(ObjectValue(0x6060, 0), 10);

    Edit(page, IDC_ODT_WRITE_INDEX, "607a");
    Edit(page, IDC_ODT_WRITE_SUBINDEX, "0");
    Edit(page, IDC_ODT_WRITE_DECIMAL, "-2147483648");
    Click(page, IDC_ODT_WRITE);
    EXPECT_EQ(main->Object(REG_OD_WRITE_KEY), 0x607A0000);
    EXPECT_EQ(ObjectValue(0x607A, 0), INT32_MIN);
    EXPECT_TRUE(folder.boxes.empty());
}

TEST_F(ObjDicTools, ObjectToolReadsAndWritesTheDrivesObjectsByIndexAndSubindex) {
    ASSERT_TRUE(OpenObjectTool([&] {
        SetObjectValue(0x6064, 0, -123456);
        SetPr(0, 1, 7);
    }));
    CObjDicTool& page = *objTool;
    // The start objects: the statusword in area 1, the position actual value in area 2.
    Click(page, IDC_ODT_READ1);
    Click(page, IDC_ODT_READ2);
    ASSERT_TRUE(testutil::WaitFor([&] { return !Text(page, IDC_ODT_READ2_DECIMAL).empty(); }, 2000));
    ASSERT_TRUE(testutil::WaitFor([&] { return !Text(page, IDC_ODT_READ1_DECIMAL).empty(); }, 2000));
    const std::int32_t switchOnDisabled = ObjectValue(0x6041, 0);
    EXPECT_EQ(Text(page, IDC_ODT_READ1_HEX), HexValueText(switchOnDisabled));
    EXPECT_EQ(Text(page, IDC_ODT_READ2_DECIMAL), "-123456");
    EXPECT_EQ(Text(page, IDC_ODT_READ2_HEX), "FFFE1DC0");
    EXPECT_EQ(Text(page, IDC_ODT_READ1_ERROR), "");

    // The controlword written by key moves the drive's state: the statusword read next follows it.
    Edit(page, IDC_ODT_WRITE_INDEX, "6040");
    Edit(page, IDC_ODT_WRITE_DECIMAL, "6");
    page.OnWrite();
    EXPECT_EQ(Text(page, IDC_ODT_WRITE_ERROR), "");
    EXPECT_EQ(ObjectValue(0x6040, 0), 6);
    page.ReadArea1();
    EXPECT_NE(ObjectValue(0x6041, 0), switchOnDisabled);
    EXPECT_EQ(Text(page, IDC_ODT_READ1_DECIMAL), DecimalValueText(ObjectValue(0x6041, 0)));

    // A parameter is an object too (Pr0.01 is 2001h).
    Edit(page, IDC_ODT_READ2_INDEX, "2001");
    page.ReadArea2();
    EXPECT_EQ(Text(page, IDC_ODT_READ2_DECIMAL), "7");
    Edit(page, IDC_ODT_WRITE_INDEX, "2001");
    Edit(page, IDC_ODT_WRITE_DECIMAL, "9");
    page.OnWrite();
    EXPECT_EQ(Pr(0, 1), 9);

    // An object the drive lacks, or cannot write, is refused by the drive (exception 04): the error
    // says so, and a write the user made says so in a box.
    const std::string refused = Format(GetLangText(97351), COM_ERR_NO_ANSWER, 4);
    Edit(page, IDC_ODT_READ2_INDEX, "5FFF");
    page.ReadArea2();
    EXPECT_EQ(Text(page, IDC_ODT_READ2_DECIMAL), "-1");
    EXPECT_EQ(Text(page, IDC_ODT_READ2_ERROR), refused);
    EXPECT_TRUE(folder.boxes.empty());
    const std::int32_t status = ObjectValue(0x6041, 0);
    Edit(page, IDC_ODT_WRITE_INDEX, "6041");
    Edit(page, IDC_ODT_WRITE_DECIMAL, "0");
    page.OnWrite();
    EXPECT_EQ(Text(page, IDC_ODT_WRITE_ERROR), refused);
    EXPECT_EQ(ObjectValue(0x6041, 0), status);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Format(GetLangText(97352), "0", "6041", "00"));
    EXPECT_EQ(folder.boxes[0].type, MB_ICONWARNING);
}

TEST_F(ObjDicTools, ObjectToolRefusesTextsOfTheWrongKindBeforeSending) {
    ASSERT_TRUE(OpenObjectTool([&] {
        main->SetObject(REG_OD_WRITE_KEY, 0x11111111);
        main->SetObject(REG_OD_WRITE_VALUE, 0x22222222);
    }));
    CObjDicTool& page = *objTool;
    struct Case {
        const char *index, *sub, *value;
        int text, field;
    };
    const Case cases[] = {
        {"", "00", "1", TEXT_TOOL_BAD_INDEX, IDC_ODT_WRITE_INDEX},
        {"60x0", "00", "1", TEXT_TOOL_BAD_INDEX, IDC_ODT_WRITE_INDEX},
        {"-6060", "00", "1", TEXT_TOOL_BAD_INDEX, IDC_ODT_WRITE_INDEX},
        {"10000", "00", "1", TEXT_TOOL_BAD_INDEX, IDC_ODT_WRITE_INDEX},
        {"6060", "8000", "1", TEXT_TOOL_BAD_SUBINDEX, IDC_ODT_WRITE_SUBINDEX},
        {"6060", "+1", "1", TEXT_TOOL_BAD_SUBINDEX, IDC_ODT_WRITE_SUBINDEX},
        {"6060", "00", "", TEXT_TOOL_BAD_VALUE, IDC_ODT_WRITE_DECIMAL},
        {"6060", "00", "0x10", TEXT_TOOL_BAD_VALUE, IDC_ODT_WRITE_DECIMAL},
        {"6060", "00", "1.5", TEXT_TOOL_BAD_VALUE, IDC_ODT_WRITE_DECIMAL},
    };
    const std::size_t requestsBefore = drive.RequestCount();
    for (const Case& c : cases) {
        folder.boxes.clear();
        Edit(page, IDC_ODT_WRITE_INDEX, c.index);
        Edit(page, IDC_ODT_WRITE_SUBINDEX, c.sub);
        page.Item<QLineEdit>(IDC_ODT_WRITE_DECIMAL)->setText(c.value);
        page.OnWrite();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetLangText(c.text)})
            << c.index << '/' << c.sub << ' ' << c.value;
        EXPECT_EQ(page.focusWidget(), page.GetDlgItem(c.field)) << c.index << '/' << c.sub << ' ' << c.value;
    }
    // A hexadecimal value that is no number empties the decimal field, so the write refuses it.
    folder.boxes.clear();
    Edit(page, IDC_ODT_WRITE_INDEX, "6060");
    Edit(page, IDC_ODT_WRITE_SUBINDEX, "00");
    Edit(page, IDC_ODT_WRITE_HEX, "G1");
    EXPECT_EQ(Text(page, IDC_ODT_WRITE_DECIMAL), "");
    page.OnWrite();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetLangText(TEXT_TOOL_BAD_VALUE)});

    // A read area with a bad subindex stops its continuous reading.
    folder.boxes.clear();
    Edit(page, IDC_ODT_READ2_SUBINDEX, "800");
    Click(page, IDC_ODT_READ2_CONTINUOUS);
    ASSERT_TRUE(testutil::WaitFor([&] { return !folder.boxes.empty(); }, 2000));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetLangText(TEXT_TOOL_BAD_SUBINDEX)});
    EXPECT_FALSE(page.HasTimer(CObjDicTool::kTimerRead2));

    EXPECT_EQ(drive.RequestCount(), requestsBefore);
    EXPECT_EQ(main->Object(REG_OD_WRITE_KEY), 0x11111111);
    EXPECT_EQ(main->Object(REG_OD_WRITE_VALUE), 0x22222222);
}

TEST_F(ObjDicTools, FailedObjectTransfersShowTheLinkErrorAndReachNoOtherObject) {
    ASSERT_TRUE(OpenObjectTool([&] { main->SetObject(REG_OD_WRITE_VALUE, 0x22222222); }));
    CObjDicTool& page = *objTool;
    const std::string noAnswer = std::to_string(COM_ERR_NO_ANSWER);

    // The key is not taken: the value would go to the object keyed before.
    main->FailRegister(REG_OD_WRITE_KEY, MainDrive::Access::Write);
    Edit(page, IDC_ODT_WRITE_DECIMAL, "5");
    page.OnWrite();
    EXPECT_EQ(main->Object(REG_OD_WRITE_VALUE), 0x22222222);
    EXPECT_EQ(Text(page, IDC_ODT_WRITE_ERROR), noAnswer);
    main->MendAllRegisters();
    page.OnWrite();
    EXPECT_EQ(main->Object(REG_OD_WRITE_VALUE), 5);
    EXPECT_EQ(Text(page, IDC_ODT_WRITE_ERROR), "");

    // A read that fails shows -1 and the error.
    main->FailRegister(REG_OD_READ1_VALUE, MainDrive::Access::Read);
    page.ReadArea1();
    EXPECT_EQ(Text(page, IDC_ODT_READ1_HEX), "FFFFFFFF");
    EXPECT_EQ(Text(page, IDC_ODT_READ1_DECIMAL), "-1");
    EXPECT_EQ(Text(page, IDC_ODT_READ1_ERROR), noAnswer);
    EXPECT_EQ(main->Object(REG_OD_READ1_KEY), 0x60410000);
    EXPECT_TRUE(folder.boxes.empty());
}

TEST_F(ObjDicTools, ObjectToolReadsStopWhenTheDriveDoesNotTakeTheKey) {
    ASSERT_TRUE(OpenObjectTool());
    CObjDicTool& page = *objTool;
    const struct {
        std::uint16_t key;
        int box, timer, error;
    } areas[] = {
        {REG_OD_READ1_KEY, IDC_ODT_READ1_CONTINUOUS, CObjDicTool::kTimerRead1, IDC_ODT_READ1_ERROR},
        {REG_OD_READ2_KEY, IDC_ODT_READ2_CONTINUOUS, CObjDicTool::kTimerRead2, IDC_ODT_READ2_ERROR},
    };
    for (const auto& a : areas) {
        ExpectReadingStopsOnRefusedWrite(page, a.key, a.box, a.timer);
        EXPECT_EQ(Text(page, a.error), std::to_string(COM_ERR_NO_ANSWER));
    }
    EXPECT_TRUE(folder.boxes.empty());
    // A value beyond its object's limits is refused by the drive (exception 03): the error and a box
    // say so, the object keeps its value.
    Edit(page, IDC_ODT_WRITE_DECIMAL, "11"); // 6060h takes -128..10
    page.OnWrite();
    EXPECT_EQ(Text(page, IDC_ODT_WRITE_ERROR), Format(GetLangText(97351), COM_ERR_NO_ANSWER, 3));
    EXPECT_EQ(ObjectValue(0x6060, 0), 8);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Format(GetLangText(97352), "11", "6060", "00"));
}

// Both tools in both languages: their texts, whole.
class ObjDicToolsChinese : public ObjDicTools {
protected:
    ObjDicToolsChinese() : ObjDicTools(4) {}
};

// Labels, buttons and boxes of a page show their texts whole.
void ExpectTextsWhole(const CMyDialogEx& page) {
    testutil::DrivePage::ExpectLabelsWhole(page);
    for (const QAbstractButton* button : page.findChildren<QAbstractButton*>())
        EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
}

TEST_F(ObjDicTools, TextsShowWholeInEnglish) {
    ASSERT_TRUE(OpenObjectTool());
    ExpectTextsWhole(*objTool);
    EXPECT_EQ(Text(*objTool, 1335), GetLangText(43958));
    EXPECT_EQ(Text(*objTool, 1352), GetLangText(43957));
    EXPECT_EQ(objTool->Item<QCheckBox>(IDC_ODT_READ1_CONTINUOUS)->text().toStdString(), GetLangText(39026));
    regTool = dynamic_cast<CObjDicRegisterTool*>(
        (window->OpenPage(CObjDicRegisterTool::kPageId), window->FindPage(CObjDicRegisterTool::kPageId)));
    ASSERT_TRUE(regTool);
    ExpectTextsWhole(*regTool);
}

TEST_F(ObjDicToolsChinese, TextsShowWholeInChinese) {
    ASSERT_TRUE(OpenObjectTool());
    EXPECT_EQ(objTool->windowTitle().toStdString(), "对象工具");
    ExpectTextsWhole(*objTool);
    regTool = dynamic_cast<CObjDicRegisterTool*>(
        (window->OpenPage(CObjDicRegisterTool::kPageId), window->FindPage(CObjDicRegisterTool::kPageId)));
    ASSERT_TRUE(regTool);
    EXPECT_EQ(regTool->windowTitle().toStdString(), "寄存器工具");
    ExpectTextsWhole(*regTool);
}

} // namespace
