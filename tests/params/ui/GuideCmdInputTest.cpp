// The command input pages hosted in a small window, against the simulated drive: what a load shows,
// what a write sends and in which order, nothing written before the first load, values that failed
// to read or that no choice stands for not written back, edits that are no number not written, the
// tuning mode and the torque source written at once, the speed source switching sub-pages.
#include "params/GuideCmdPosSetting.h"
#include "params/GuideCmdSpeedSetting.h"
#include "params/GuideCmdTorqueSetting.h"

#include "app/ui/ProgramFolder.h"
#include "core/ArbiterFixture.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "link/ModbusFrame.h"
#include "params/TuningListFill.h"
#include "params/TuningLists.h"
#include "sim/MainDrive.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace {

using platform::gui::BST_CHECKED;
using platform::gui::ControlDef;
using platform::gui::ControlKind;
using Access = sim::MainDrive::Access;
using Refusal = sim::RegisterHooks::Refusal;
using Writes = std::vector<std::pair<unsigned, std::int32_t>>;

constexpr int kArea = 1212;
constexpr unsigned kBandwidth = 1, kTuningMode = 5, kPulseInvert = 13, kPulseMode = 15, kMaxFrequency = 199;
constexpr unsigned kSpeedSource = 385, kClampMode = 415, kSpeedInvert = 391;
constexpr unsigned kTorqueSource = 419, kTorqueDirection = 421, kTorqueGain = 423, kTorqueInvert = 425,
                   kTorqueSpeedLimit = 427, kTorqueCommand = 429;

int IndexOf(unsigned address) {
    return static_cast<int>(address - 1) / 2;
}

// The window the pages are shown in, as the wizard and the control command page will host them.
class HostWindow : public platform::gui::CDialogBase {
public:
    HostWindow() : CDialogBase(900, 330, 250) {}
    CChildPageHost host{*this};
    CGuideCmdInputPosSetting position;
    CGuideCmdInputSpeedSetting speed;
    CGuideCmdInputTorqueSetting torque;
    CGuideCmdEtherCATMode ethercat;

protected:
    std::vector<ControlDef> ControlTable() override {
        ControlDef area{kArea, ControlKind::GroupBox, "", 4, 4, 320, 240};
        area.visible = false;
        return {area};
    }
    BOOL OnInitDialog() override {
        host.Create(position, kArea);
        host.Create(speed, kArea);
        host.Create(torque, kArea);
        host.Create(ethercat, kArea);
        return TRUE;
    }
};

class CmdInputPages : public testing::Test {
protected:
    void SetUp() override {
        main.SetCommandInputValues();
        testutil::OpenArbiter(g_MultiConnect, folder.dir, drive);
        drive.SetRequestObserver([this](const qvcom::Bytes& r) {
            std::lock_guard<std::mutex> lock(m_lock);
            if (r.size() == 10 && r[1] == qvcom::FC_WRITE_REGISTER)
                m_writes.emplace_back(qvcom::GetBE16(&r[2]),
                                      static_cast<std::int32_t>(qvcom::GetBE32(&r[4])));
            else if (r.size() == 8 && r[1] == qvcom::FC_READ_REGISTERS)
                m_reads.push_back(qvcom::GetBE16(&r[2]));
        });
        window = std::make_unique<HostWindow>();
        window->Create(nullptr);
        window->show();
    }
    void TearDown() override {
        window.reset();
        drive.SetRequestObserver(nullptr);
        testutil::CloseArbiter(g_MultiConnect);
    }

    void Set(unsigned address, std::int32_t value) {
        sim::ParameterPlanes p = main.Parameter(IndexOf(address));
        p.value = value;
        main.SetParameter(IndexOf(address), p);
    }
    std::int32_t Value(unsigned address) const { return main.Parameter(IndexOf(address)).value; }

    void ClearLog() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_writes.clear();
        m_reads.clear();
    }
    Writes WritesSent() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_writes;
    }
    std::vector<unsigned> ReadsSent() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_reads;
    }
    // The drive's values of these parameters, as a write of them would send them.
    Writes Expected(const std::vector<unsigned>& addresses) const {
        Writes w;
        for (unsigned a : addresses)
            w.emplace_back(a, Value(a));
        return w;
    }

    // What the user does with a list.
    static void Pick(platform::gui::CDialogBase& page, int id, int item) {
        auto* list = page.Item<QComboBox>(id);
        list->setCurrentIndex(item);
        emit list->activated(item);
    }
    static int Selected(const platform::gui::CDialogBase& page, int id) {
        return page.Item<QComboBox>(id)->currentIndex();
    }
    static bool Checked(const platform::gui::CDialogBase& page, int id) {
        return page.IsDlgButtonChecked(id) == BST_CHECKED;
    }

    testutil::ProgramFolder folder{9};
    sim::DriveSim drive;
    sim::MainDrive main{drive};
    std::unique_ptr<HostWindow> window;

private:
    std::mutex m_lock;
    Writes m_writes;
    std::vector<unsigned> m_reads;
};

using Pos = CGuideCmdInputPosSetting;
using Torque = CGuideCmdInputTorqueSetting;
using Ecat = CGuideCmdEtherCATMode;
using Speed = CGuideCmdInputSpeedSetting;

TEST_F(CmdInputPages, HostedHiddenAndNothingWrittenBeforeTheFirstLoad) {
    std::vector<CChildPage*> pages = {&window->position, &window->speed, &window->torque, &window->ethercat};
    for (CChildPage* page : pages) {
        EXPECT_EQ(page->parentWidget(), window.get());
        EXPECT_EQ(page->geometry(), window->GetDlgItem(kArea)->geometry());
        EXPECT_FALSE(page->isVisible());
    }
    // Filled in by hand, but never loaded: nothing goes to the drive.
    window->position.SetDlgItemText(IDC_CMD_BANDWIDTH, "77");
    window->torque.SetDlgItemText(Torque::IDC_TORQUE_SPEED_LIMIT, "77");
    window->speed.m_AnalogInput.SetDlgItemText(IDC_SPEED_INPUT_GAIN, "77");
    const std::size_t before = drive.RequestCount();
    for (CChildPage* page : pages) {
        const FieldWriteResult result = page->Write();
        EXPECT_EQ(result.written + result.failed + result.unread + result.invalid, 0);
        EXPECT_FALSE(page->IsLoaded());
    }
    EXPECT_EQ(drive.RequestCount(), before);
}

// Pr0.07: 1 and 2 have their own buttons, everything else shows pulse and direction. Only a value
// a button stands for goes back; the button that stands in is written once the user clicks it.
TEST_F(CmdInputPages, PositionPageLoadsAndWritesInOrder) {
    struct Case {
        std::int32_t mode;
        int button;
        bool writtenBack;
    } cases[] = {{3, Pos::IDC_PULSE_DIRECTION, true},
                 {1, Pos::IDC_PULSE_CW_CCW, true},
                 {2, Pos::IDC_PULSE_AB_PHASE, true},
                 {0, Pos::IDC_PULSE_DIRECTION, false},
                 {7, Pos::IDC_PULSE_DIRECTION, false}};
    Pos& page = window->position;
    Set(kPulseInvert, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Set(kPulseMode, c.mode);
        page.Load();
        EXPECT_EQ(page.GetDlgItemText(IDC_CMD_BANDWIDTH), "150");
        EXPECT_EQ(Selected(page, IDC_CMD_TUNING_MODE), 1);
        for (int id = Pos::IDC_PULSE_DIRECTION; id <= Pos::IDC_PULSE_AB_PHASE; ++id)
            EXPECT_EQ(Checked(page, id), id == c.button) << id;
        EXPECT_TRUE(Checked(page, Pos::IDC_PULSE_INVERT));
        EXPECT_EQ(page.GetDlgItemText(Pos::IDC_MAX_FREQUENCY), "500000");

        ClearLog();
        page.Write();
        Writes expected = Expected({kBandwidth, kPulseMode, kPulseInvert, kMaxFrequency});
        if (!c.writtenBack)
            expected.erase(expected.begin() + 1);
        EXPECT_EQ(WritesSent(), expected); // the tuning mode is not among them
        if (!c.writtenBack) {
            page.Item<QRadioButton>(Pos::IDC_PULSE_DIRECTION)->click();
            ClearLog();
            page.Write();
            EXPECT_EQ(WritesSent()[1], std::make_pair(kPulseMode, 3));
        }
    }
    // The user's choices and entries.
    page.Item<QRadioButton>(Pos::IDC_PULSE_AB_PHASE)->click();
    page.Item<QCheckBox>(Pos::IDC_PULSE_INVERT)->click();
    page.SetDlgItemText(IDC_CMD_BANDWIDTH, " 320 ");
    ClearLog();
    page.Write();
    EXPECT_EQ(WritesSent(),
              (Writes{{kBandwidth, 320}, {kPulseMode, 2}, {kPulseInvert, 0}, {kMaxFrequency, 500000}}));
}

TEST_F(CmdInputPages, EditsThatAreNoNumberAreNotWritten) {
    Pos& page = window->position;
    page.Load();
    page.SetDlgItemText(IDC_CMD_BANDWIDTH, "12abc");
    page.SetDlgItemText(Pos::IDC_MAX_FREQUENCY, "");
    ClearLog();
    const FieldWriteResult result = page.Write();
    EXPECT_EQ(result.invalid, 2);
    EXPECT_EQ(result.written, 2);
    EXPECT_EQ(WritesSent(), Expected({kPulseMode, kPulseInvert}));
    EXPECT_EQ(Value(kBandwidth), 150);
    EXPECT_EQ(Value(kMaxFrequency), 500000);
}

TEST_F(CmdInputPages, FailedReadsAreShownButNotWrittenBack) {
    Pos& page = window->position;
    for (unsigned a : {kBandwidth, kTuningMode, kPulseMode, kPulseInvert, kMaxFrequency})
        main.FailRegister(static_cast<std::uint16_t>(a), Access::Read, Refusal::Exception);
    page.Load();
    EXPECT_EQ(page.GetDlgItemText(IDC_CMD_BANDWIDTH), "-1");
    EXPECT_EQ(Selected(page, IDC_CMD_TUNING_MODE), -1);
    EXPECT_TRUE(Checked(page, Pos::IDC_PULSE_DIRECTION));
    EXPECT_EQ(page.GetDlgItemText(Pos::IDC_MAX_FREQUENCY), "-1");
    ClearLog();
    FieldWriteResult result = page.Write();
    EXPECT_EQ(result.unread, 4);
    EXPECT_TRUE(WritesSent().empty());

    // What the user enters goes; the rest stays unread.
    main.MendAllRegisters();
    page.SetDlgItemText(Pos::IDC_MAX_FREQUENCY, "200000");
    ClearLog();
    result = page.Write();
    EXPECT_EQ(result.unread, 3);
    EXPECT_EQ(WritesSent(), (Writes{{kMaxFrequency, 200000}}));
}

// Modes 1 and 2 make the drive's tuning recalculate the bandwidth, which the page reads again; mode 0
// is written alone and leaves the page as it was.
TEST_F(CmdInputPages, TuningModeIsWrittenAtOnceAndTheTunedValuesShown) {
    struct Case {
        const char* page;
        int mode;
    } cases[] = {{"position", 2}, {"position", 0}, {"position", 1}, {"ethercat", 1}, {"ethercat", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " mode " + std::to_string(c.mode));
        CChildPage& page = std::string(c.page) == "position" ? static_cast<CChildPage&>(window->position)
                                                             : static_cast<CChildPage&>(window->ethercat);
        Set(kTuningMode, c.mode == 0 ? 1 : 0);
        Set(kBandwidth, 150);
        page.Load();
        page.SetDlgItemText(IDC_CMD_BANDWIDTH, "777");
        ClearLog();
        Pick(page, IDC_CMD_TUNING_MODE, c.mode);
        const Writes writes = WritesSent();
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0], std::make_pair(kTuningMode, c.mode));
        EXPECT_EQ(Value(kTuningMode), c.mode);
        if (c.mode == 0) {
            EXPECT_TRUE(ReadsSent().empty());
            EXPECT_EQ(page.GetDlgItemText(IDC_CMD_BANDWIDTH), "777");
            EXPECT_EQ(Value(kBandwidth), 150);
        } else {
            const std::int32_t tuned = sim::MainDrive::TunedValues(c.mode, 11)[0].second;
            EXPECT_EQ(Value(kBandwidth), tuned);
            EXPECT_EQ(page.GetDlgItemText(IDC_CMD_BANDWIDTH), std::to_string(tuned));
            EXPECT_EQ(Selected(page, IDC_CMD_TUNING_MODE), c.mode);
        }
    }
    // A mode the drive does not take: the list shows the drive's mode again.
    Set(kTuningMode, 2);
    window->position.Load();
    main.FailRegister(kTuningMode, Access::Write, Refusal::Exception);
    Pick(window->position, IDC_CMD_TUNING_MODE, 0);
    EXPECT_EQ(Selected(window->position, IDC_CMD_TUNING_MODE), 2);
}

TEST_F(CmdInputPages, SpeedSourceChoosesTheSubPageLoadedAndWritten) {
    Speed& page = window->speed;
    const std::vector<unsigned> analog = {389, 391, 409, 411, 413, 415, 417},
                                speed4 = {393, 395, 397, 399, 409, 411, 413},
                                speed8 = {393, 395, 397, 399, 401, 403, 405, 407, 409, 411, 413},
                                both = {393, 395, 397, 389, 391, 409, 411, 413, 415, 417};
    struct Case {
        std::optional<std::int32_t> source; // none: the read fails
        int item;
        CSpeedSubPage* shown;
        const std::vector<unsigned>& order;
    } cases[] = {
        {0, 0, &page.m_AnalogInput, analog},  {1, 1, &page.m_InsideSpeed4, speed4},
        {2, 2, &page.m_InsideSpeed8, speed8}, {3, 3, &page.m_InsideSpeedAndAnalog, both},
        {7, -1, &page.m_AnalogInput, analog}, {std::nullopt, -1, &page.m_AnalogInput, analog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source ? std::to_string(*c.source) : "failed");
        main.MendAllRegisters();
        if (c.source)
            Set(kSpeedSource, *c.source);
        else
            main.FailRegister(kSpeedSource, Access::Read, Refusal::Exception);
        ClearLog();
        page.Load();
        EXPECT_EQ(Selected(page, Speed::IDC_SPEED_SOURCE), c.item);
        EXPECT_EQ(page.ShownSubPage(), c.shown);
        for (CSpeedSubPage* sub : {static_cast<CSpeedSubPage*>(&page.m_AnalogInput),
                                   static_cast<CSpeedSubPage*>(&page.m_InsideSpeed4),
                                   static_cast<CSpeedSubPage*>(&page.m_InsideSpeed8),
                                   static_cast<CSpeedSubPage*>(&page.m_InsideSpeedAndAnalog)})
            EXPECT_EQ(sub->isVisibleTo(&page), sub == c.shown);
        // The source (asked again when it fails), then the sub-page's values in order.
        const std::vector<unsigned> reads = ReadsSent();
        ASSERT_GT(reads.size(), c.order.size());
        EXPECT_EQ(reads.front(), kSpeedSource);
        EXPECT_EQ(std::vector<unsigned>(reads.end() - static_cast<long>(c.order.size()), reads.end()),
                  c.order);

        // The source as the list shows it (none without an item), then the sub-page shown only.
        ClearLog();
        page.Write();
        std::vector<unsigned> written =
            c.item >= 0 ? std::vector<unsigned>{kSpeedSource} : std::vector<unsigned>{};
        written.insert(written.end(), c.order.begin(), c.order.end());
        EXPECT_EQ(WritesSent(), Expected(written));
        if (c.source) {
            EXPECT_EQ(Value(kSpeedSource), *c.source);
        }
    }
}

TEST_F(CmdInputPages, ChoosingASpeedSourceShowsItsSubPageAndTheWriteStoresIt) {
    Speed& page = window->speed;
    Set(kSpeedSource, 0);
    page.Load();
    ClearLog();
    Pick(page, Speed::IDC_SPEED_SOURCE, SPEED_SOURCE_INTERNAL8);
    EXPECT_EQ(page.ShownSubPage(), &page.m_InsideSpeed8);
    EXPECT_TRUE(WritesSent().empty());
    EXPECT_EQ(ReadsSent().size(), 11u);
    EXPECT_EQ(page.m_InsideSpeed8.GetDlgItemText(IDC_INTERNAL_SPEED_1 + 7), "800");
    EXPECT_EQ(Value(kSpeedSource), 0);

    page.m_InsideSpeed8.SetDlgItemText(IDC_SPEED_S_CURVE, "25");
    ClearLog();
    page.Write();
    const Writes writes = WritesSent();
    ASSERT_EQ(writes.size(), 12u);
    EXPECT_EQ(writes.front(), std::make_pair(kSpeedSource, SPEED_SOURCE_INTERNAL8));
    EXPECT_EQ(writes.back(), std::make_pair(413u, 25)); // Pr3.14 from the S-curve edit
    for (const auto& [address, value] : writes)
        EXPECT_NE(address, 389u) << "the analog sub-page is not shown and not written";
    EXPECT_EQ(Value(kSpeedSource), SPEED_SOURCE_INTERNAL8);
}

// A zero-speed clamp without an item writes nothing; an inversion other than 0 or 1 shows
// unchecked and is written only once the user clicks the box.
TEST_F(CmdInputPages, AnalogSetValuesWithoutAChoiceAreKept) {
    Speed& page = window->speed;
    Set(kSpeedSource, 0);
    Set(kClampMode, 9);
    Set(kSpeedInvert, 2);
    page.Load();
    CGuideAnalogInput& analog = page.m_AnalogInput;
    EXPECT_EQ(Selected(analog, IDC_SPEED_CLAMP_MODE), -1);
    EXPECT_FALSE(Checked(analog, IDC_SPEED_INVERT));
    ClearLog();
    FieldWriteResult result = page.Write();
    EXPECT_EQ(result.unread, 2);
    EXPECT_EQ(WritesSent(), Expected({kSpeedSource, 389, 409, 411, 413, 417}));
    EXPECT_EQ(Value(kClampMode), 9);
    EXPECT_EQ(Value(kSpeedInvert), 2);

    analog.Item<QCheckBox>(IDC_SPEED_INVERT)->click();
    analog.Item<QCheckBox>(IDC_SPEED_INVERT)->click();
    Pick(analog, IDC_SPEED_CLAMP_MODE, 3);
    page.Write();
    EXPECT_EQ(Value(kSpeedInvert), 0);
    EXPECT_EQ(Value(kClampMode), 3);
}

TEST_F(CmdInputPages, TorqueSourceChoosesItsControlsAndWrites) {
    Torque& page = window->torque;
    Set(kTorqueCommand, 150);
    Set(kTorqueDirection, 1);
    Set(kTorqueInvert, 1);
    struct Case {
        std::optional<std::int32_t> source; // none: the read fails
        int item;
        std::vector<unsigned> written;
    } cases[] = {
        {0, 0, {kTorqueSpeedLimit, kTorqueSource, kTorqueGain, kTorqueInvert}},
        {2, 1, {kTorqueSpeedLimit, kTorqueSource, kTorqueCommand, kTorqueDirection}},
        {5, 0, {kTorqueSpeedLimit, kTorqueGain, kTorqueInvert}},
        {std::nullopt, 0, {kTorqueSpeedLimit, kTorqueGain, kTorqueInvert}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source ? std::to_string(*c.source) : "failed");
        main.MendAllRegisters();
        if (c.source)
            Set(kTorqueSource, *c.source);
        else
            main.FailRegister(kTorqueSource, Access::Read, Refusal::Exception);
        page.Load();
        EXPECT_EQ(Selected(page, Torque::IDC_TORQUE_SOURCE), c.item);
        EXPECT_EQ(page.GetDlgItemText(Torque::IDC_TORQUE_SPEED_LIMIT), "1000");
        const bool analog = c.item == 0;
        for (int id : {1096, Torque::IDC_TORQUE_INPUT_GAIN, 1098, Torque::IDC_TORQUE_INVERT})
            EXPECT_EQ(page.GetDlgItem(id)->isVisibleTo(&page), analog) << id;
        for (int id : {1099, Torque::IDC_TORQUE_COMMAND, 1102, Torque::IDC_TORQUE_DIRECTION})
            EXPECT_EQ(page.GetDlgItem(id)->isVisibleTo(&page), !analog) << id;
        if (analog) {
            EXPECT_EQ(page.GetDlgItemText(Torque::IDC_TORQUE_INPUT_GAIN), "30");
            EXPECT_TRUE(Checked(page, Torque::IDC_TORQUE_INVERT));
        } else {
            EXPECT_EQ(page.GetDlgItemText(Torque::IDC_TORQUE_COMMAND), "150");
            EXPECT_TRUE(Checked(page, Torque::IDC_TORQUE_DIRECTION));
        }
        ClearLog();
        page.Write();
        EXPECT_EQ(WritesSent(), Expected(c.written));
        if (c.source) {
            EXPECT_EQ(Value(kTorqueSource), *c.source);
        }
    }
}

TEST_F(CmdInputPages, ChoosingATorqueSourceWritesItAtOnceAndShowsItsValues) {
    Torque& page = window->torque;
    Set(kTorqueSource, 0);
    Set(kTorqueCommand, -40);
    Set(kTorqueDirection, 1);
    page.Load();
    ClearLog();
    Pick(page, Torque::IDC_TORQUE_SOURCE, 1);
    EXPECT_EQ(WritesSent(), (Writes{{kTorqueSource, 2}}));
    EXPECT_EQ(Value(kTorqueSource), 2);
    EXPECT_TRUE(page.GetDlgItem(Torque::IDC_TORQUE_COMMAND)->isVisibleTo(&page));
    EXPECT_EQ(page.GetDlgItemText(Torque::IDC_TORQUE_COMMAND), "-40");
    EXPECT_TRUE(Checked(page, Torque::IDC_TORQUE_DIRECTION));
    // And back: the drive stores 0 and the analog controls return.
    Pick(page, Torque::IDC_TORQUE_SOURCE, 0);
    EXPECT_EQ(Value(kTorqueSource), 0);
    EXPECT_TRUE(page.GetDlgItem(Torque::IDC_TORQUE_INPUT_GAIN)->isVisibleTo(&page));
}

// Bit 7 position, bit 6 speed, bit 5 torque; the first button of a row stands for the bit set. The
// object is written with those three bits only.
TEST_F(CmdInputPages, EtherCatPolarityRowsAndTheObjectWritten) {
    Ecat& page = window->ethercat;
    struct Case {
        std::uint32_t polarity;
        bool position, speed, torque; // reversed
        std::int32_t written;
    } cases[] = {{0x00, false, false, false, 0x00},
                 {0xE0, true, true, true, 0xE0},
                 {0x40, false, true, false, 0x40},
                 {0x1C3, true, true, false, 0xC0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.polarity);
        main.SetObject(REG_OBJ_MOTION_POLARITY, c.polarity);
        page.Load();
        EXPECT_EQ(Checked(page, Ecat::IDC_POSITION_REVERSE), c.position);
        EXPECT_EQ(Checked(page, Ecat::IDC_POSITION_NORMAL), !c.position);
        EXPECT_EQ(Checked(page, Ecat::IDC_SPEED_REVERSE), c.speed);
        EXPECT_EQ(Checked(page, Ecat::IDC_SPEED_NORMAL), !c.speed);
        EXPECT_EQ(Checked(page, Ecat::IDC_TORQUE_REVERSE), c.torque);
        EXPECT_EQ(Checked(page, Ecat::IDC_TORQUE_NORMAL), !c.torque);
        ClearLog();
        page.Write();
        EXPECT_EQ(WritesSent(), (Writes{{kBandwidth, 150}, {REG_OBJ_MOTION_POLARITY, c.written}}));
    }
    // The rows are groups of their own: reversing the speed row leaves the others as they were.
    page.Item<QRadioButton>(Ecat::IDC_SPEED_NORMAL)->click();
    EXPECT_TRUE(Checked(page, Ecat::IDC_POSITION_REVERSE));
    page.Write();
    EXPECT_EQ(main.Object(REG_OBJ_MOTION_POLARITY), 0x80);
}

// A failed read shows every row reversed (all bits of -1); the object is written only once the user
// has chosen every row.
TEST_F(CmdInputPages, EtherCatPolarityThatFailedToReadIsNotWrittenBack) {
    Ecat& page = window->ethercat;
    main.SetObject(REG_OBJ_MOTION_POLARITY, 0x40);
    main.FailRegister(REG_OBJ_MOTION_POLARITY, Access::Read, Refusal::Exception);
    page.Load();
    for (int id : {Ecat::IDC_POSITION_REVERSE, Ecat::IDC_SPEED_REVERSE, Ecat::IDC_TORQUE_REVERSE})
        EXPECT_TRUE(Checked(page, id)) << id;
    ClearLog();
    FieldWriteResult result = page.Write();
    EXPECT_EQ(result.unread, 1);
    EXPECT_EQ(ConfirmWarningFor(result).text, 0); // nothing of the user's is left behind
    EXPECT_EQ(WritesSent(), (Writes{{kBandwidth, 150}}));

    // A row the user chose cannot go without the two unknown ones: the confirm says the drive did
    // not get everything, instead of asking to save.
    page.Item<QRadioButton>(Ecat::IDC_SPEED_NORMAL)->click();
    ClearLog();
    result = page.Write();
    EXPECT_EQ(WritesSent(), (Writes{{kBandwidth, 150}}));
    EXPECT_EQ(main.Object(REG_OBJ_MOTION_POLARITY), 0x40);
    EXPECT_EQ(ConfirmWarningFor(result).text, 97106);

    // The buttons that stood in count once clicked.
    page.Item<QRadioButton>(Ecat::IDC_POSITION_REVERSE)->click();
    page.Item<QRadioButton>(Ecat::IDC_TORQUE_REVERSE)->click();
    page.Write();
    EXPECT_EQ(main.Object(REG_OBJ_MOTION_POLARITY), 0xA0);
}

// The pages' texts, each in both languages; texts side by side on a page tell their items apart.
TEST_F(CmdInputPages, TextsInBothLanguages) {
    const std::vector<std::vector<int>> groups = {
        {43700, 43701, 43702},        // pulse input modes
        {42100, 42101, 42102},        // tuning modes
        {95020, 95021, 95022, 95023}, // speed sources
        {42000, 42001, 42002, 42003}, // zero-speed clamp
        {42400, 42401},               // torque sources
        {42114, 42115},               // a polarity row
        {42111, 42112, 42113},        // polarity rows
        {42010, 42011, 42012, 42013, 43100},
        {60000, 60002, 60006, 60007, 60135},
        {60300, 60302, 60303, 60304, 60305, 60306, 60307, 60308, 60309, 60310, 60311, 60312, 60313, 60314,
         60315, 60316},
        {60317, 60318, 60319, 60320, 60321, 60322},
        {42110, 43101},
    };
    for (const auto& group : groups)
        for (std::size_t i = 0; i < group.size(); ++i) {
            CADORecordset& rs = g_Ado.OpenRecordset(
                "Select CHINESE, ENGLISH From LanguageTable Where LanId = " + std::to_string(group[i]));
            ASSERT_FALSE(rs.IsEOF()) << group[i];
            const std::string chinese = VariantToString(rs.Collect("CHINESE")),
                              english = VariantToString(rs.Collect("ENGLISH"));
            rs.Close();
            EXPECT_FALSE(chinese.empty() || english.empty()) << group[i];
            for (std::size_t k = i + 1; k < group.size(); ++k)
                EXPECT_NE(GetLangText(group[i]), GetLangText(group[k])) << group[i] << " " << group[k];
        }
}

// Every one-line label, radio button and check box of the pages and the speed sub-pages shows its
// text whole (the unit captions beside the edits among them), in both languages.
class CmdInputLayout : public testing::TestWithParam<int> {};

TEST_P(CmdInputLayout, TextsAreShownWhole) {
    testutil::ProgramFolder folder{GetParam()};
    HostWindow window;
    window.Create(nullptr);
    const std::vector<platform::gui::CDialogBase*> pages = {&window.position,
                                                            &window.speed,
                                                            &window.torque,
                                                            &window.ethercat,
                                                            &window.speed.m_AnalogInput,
                                                            &window.speed.m_InsideSpeed4,
                                                            &window.speed.m_InsideSpeed8,
                                                            &window.speed.m_InsideSpeedAndAnalog};
    for (platform::gui::CDialogBase* page : pages) {
        for (const QLabel* label : page->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (!label->wordWrap() && !label->text().isEmpty()) {
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                          label->contentsRect().width())
                    << label->text().toStdString();
            }
        for (const QAbstractButton* button : page->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (qobject_cast<const QRadioButton*>(button) || qobject_cast<const QCheckBox*>(button)) {
                EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
            }
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, CmdInputLayout, testing::Values(4, 9));

TEST(ShippedPictures, CommandInputPages) {
    for (const char* lang : {"CN", "EN"})
        for (const char* name : {"PicCmdInputMode.PNG", "CmdSpeed.PNG", "CmdTorque.PNG"}) {
            const QImage picture(QString::fromUtf8(QV_TARNWELL_DIR) + "/Pic/" + lang + "/" + name);
            EXPECT_FALSE(picture.isNull()) << lang << " " << name;
            EXPECT_GT(picture.width(), 100) << lang << " " << name;
        }
}

// The stiffness list of the connected station, and the item a value selects.
TEST(TuningListFill, StiffnessListOfTheStation) {
    QComboBox list;
    const unsigned char station = g_StationAddress;
    g_StationAddress = 17;
    FillStiffnessList(&list);
    g_StationAddress = station;
    ASSERT_EQ(list.count(), STIFFNESS_ITEM_COUNT);
    EXPECT_EQ(list.itemText(0), "80");
    EXPECT_EQ(list.currentIndex(), 0);
    SelectStiffness(&list, 5);
    EXPECT_EQ(list.currentText(), "59");
    SelectStiffness(&list, -1); // begins no item: the selection stays
    EXPECT_EQ(list.currentText(), "59");
}

} // namespace
