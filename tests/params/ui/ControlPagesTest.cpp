// The control mode, electronic gear, pulse output and fieldbus pages, hosted as the wizard hosts
// them, against the simulated drive: what each reads and writes and in which order, the modes the
// drive's mask offers, the gear page's parameters or objects, nothing written before the first
// load, and values that could not be read, that no item stands for or that the user entered as no
// number never written.
#include "app/ui/ProgramFolder.h"
#include "core/ArbiterFixture.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "link/ModbusFrame.h"
#include "params/GuideComSetting.h"
#include "params/GuideControlMode.h"
#include "params/GuideElectGearSel.h"
#include "params/GuideFreqDivOutput.h"
#include "sim/MainDrive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using sim::MainDrive;
using Access = MainDrive::Access;
using Pages = std::vector<std::pair<unsigned short, int>>; // (register, value) in request order

constexpr unsigned short kMode = 3, kPulses = 17, kNumerator = 19, kDenominator = 21, kOutput = 23,
                         kInvert = 25, kAlias = 47, kAliasSource = 49, kCanBaud = 51;

// A small window holding the five pages over one area, as their hosts do.
class HostWindow : public platform::gui::CDialogBase {
public:
    HostWindow() : CDialogBase(990, 340, 230) {}
    CChildPageHost host{*this};
    CGuideControlMode mode;
    CGuideElectGearSel gear;
    CGuideFreqDivOutput output;
    CGuideComCanOpenSetting canopen;
    CGuideComEtherCATSetting ethercat;
    std::vector<CChildPage*> All() { return {&mode, &gear, &output, &canopen, &ethercat}; }

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override {
        platform::gui::ControlDef area{1212, platform::gui::ControlKind::GroupBox, "", 10, 10, 320, 210};
        area.visible = false;
        return {area};
    }
    BOOL OnInitDialog() override {
        for (CChildPage* page : All())
            host.Create(*page, 1212);
        return TRUE;
    }
};

class ControlPagesIntegration : public testing::Test {
protected:
    void TearDown() override { Close(); }

    void Close() {
        if (!main)
            return;
        window.reset();
        drive.SetRequestObserver(nullptr);
        testutil::CloseArbiter(g_MultiConnect);
        main.reset();
        drive.Stop();
    }

    // The drive, then the pages (which read the mode mask and the control mode as they are made).
    void Open(const std::function<void(MainDrive&)>& arrange = nullptr) {
        main = std::make_unique<MainDrive>(drive);
        testutil::OpenArbiter(g_MultiConnect, folder.dir, drive);
        if (arrange)
            arrange(*main);
        drive.SetRequestObserver([this](const qvcom::Bytes& r) { Observe(r); });
        window = std::make_unique<HostWindow>();
        window->Create(nullptr);
        window->show();
        Clear();
    }

    void Observe(const qvcom::Bytes& r) {
        if (r.size() < 6)
            return;
        const auto reg = static_cast<unsigned short>(r[2] << 8 | r[3]);
        std::lock_guard<std::mutex> lock(m_lock);
        if (r[1] == qvcom::FC_READ_REGISTERS)
            m_reads.push_back(reg);
        else if (r[1] == qvcom::FC_WRITE_REGISTER && r.size() == 10)
            m_writes.push_back(
                {reg, static_cast<int>(static_cast<unsigned>(r[4]) << 24 | r[5] << 16 | r[6] << 8 | r[7])});
        else
            m_writes.push_back({reg, 0x7FFFFFFF}); // any other write is unexpected
    }
    // The registers read, a read the link made again right after itself counted once: the link
    // asks again when the answer it got may have been the late one of a request the drive had left
    // unanswered.
    std::vector<unsigned short> Reads() {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<unsigned short> reads = m_reads;
        reads.erase(std::unique(reads.begin(), reads.end()), reads.end());
        return reads;
    }
    Pages Writes() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_writes;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_reads.clear();
        m_writes.clear();
    }

    // The drive holds `value` (its limits widened to hold it, as a drive keeps its values within them).
    void SetValue(unsigned short address, int value) {
        sim::ParameterPlanes p = main->Parameter((address - 1) / 2);
        p.value = value;
        p.minimum = std::min(p.minimum, value);
        p.maximum = std::max(p.maximum, value);
        main->SetParameter((address - 1) / 2, p);
    }
    int Value(unsigned short address) const { return main->Parameter((address - 1) / 2).value; }

    // What the user does with a list: picks item `index`.
    static void Pick(platform::gui::CDialogBase& page, int id, int index) {
        auto* combo = page.Item<QComboBox>(id);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    static void Type(platform::gui::CDialogBase& page, int id, const char* text) {
        page.Item<QLineEdit>(id)->setText(QString::fromUtf8(text));
    }
    static std::vector<std::string> Items(platform::gui::CDialogBase& page, int id) {
        std::vector<std::string> items;
        auto* combo = page.Item<QComboBox>(id);
        for (int i = 0; i < combo->count(); ++i)
            items.push_back(combo->itemText(i).toStdString());
        return items;
    }
    static int Selection(platform::gui::CDialogBase& page, int id) {
        return page.Item<QComboBox>(id)->currentIndex();
    }

    testutil::ProgramFolder folder{9};
    sim::DriveSim drive;
    std::unique_ptr<MainDrive> main;
    std::unique_ptr<HostWindow> window;

private:
    std::mutex m_lock;
    std::vector<unsigned short> m_reads;
    Pages m_writes;
};

TEST_F(ControlPagesIntegration, ModeListFollowsTheMaskAndSelectsTheDrivesMode) {
    const struct {
        const char* what;
        std::uint32_t mask;
        bool maskFails;
        int mode;       // Pr0.01 on the drive
        bool modeFails; // its read fails
        std::vector<int> offered;
        int selected; // after the load; -1 none
    } cases[] = {
        {"bits 0, 1, 2 and 9", 0x0207, false, 9, false, {0, 1, 2, 9}, 3},
        {"every mode", 0x07FF, false, 5, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5},
        {"the mask unread offers every mode",
         0x0001,
         true,
         10,
         false,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         10},
        {"the drive's mode is not offered", 0x0207, false, 5, false, {0, 1, 2, 9}, -1},
        {"the mode unread", 0x0207, false, 1, true, {0, 1, 2, 9}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open([&](MainDrive& m) {
            m.SetModeMask(c.mask);
            if (c.maskFails)
                m.FailRegister(REG_MODE_MASK, Access::Read);
            SetValue(kMode, c.mode);
        });
        CGuideControlMode& page = window->mode;
        std::vector<std::string> expected;
        for (int k : c.offered)
            expected.push_back(GetLangText(TEXT_CONTROL_MODE_FIRST + k));
        EXPECT_EQ(Items(page, CGuideControlMode::IDC_MODE_LIST), expected);
        // Before its load the page shows the first item.
        EXPECT_EQ(Selection(page, CGuideControlMode::IDC_MODE_LIST), 0);
        EXPECT_EQ(page.GetSelectedMode(), 0);

        if (c.modeFails)
            main->FailRegister(kMode, Access::Read);
        page.Load();
        EXPECT_EQ(Selection(page, CGuideControlMode::IDC_MODE_LIST), c.selected);
        EXPECT_EQ(page.GetSelectedMode(),
                  c.selected < 0 ? -1 : c.offered[static_cast<std::size_t>(c.selected)]);
        main->MendAllRegisters();

        // Written back only when the page shows the drive's mode.
        Clear();
        const FieldWriteResult result = page.Write();
        EXPECT_EQ(Writes(), c.selected < 0 ? Pages{} : (Pages{{kMode, c.mode}}));
        EXPECT_EQ(result.unread, c.selected < 0 ? 1 : 0);
        EXPECT_EQ(Value(kMode), c.mode);
        Close();
    }
}

TEST_F(ControlPagesIntegration, PickingAModeWritesItAtOnce) {
    Open([&](MainDrive& m) {
        m.SetModeMask(0x0207);
        SetValue(kMode, 5); // not offered: nothing selected, nothing written
    });
    CGuideControlMode& page = window->mode;
    page.Load();
    ASSERT_EQ(page.GetSelectedMode(), -1);
    Clear();
    Pick(page, CGuideControlMode::IDC_MODE_LIST, 3);
    EXPECT_EQ(Writes(), (Pages{{kMode, 9}}));
    EXPECT_EQ(Value(kMode), 9);

    // Picking the item shown is a choice too; the host's write then sends the same mode.
    Clear();
    Pick(page, CGuideControlMode::IDC_MODE_LIST, 3);
    page.Write();
    EXPECT_EQ(Writes(), (Pages{{kMode, 9}, {kMode, 9}}));

    // An item that names no mode writes nothing, now or with the page.
    page.Item<QComboBox>(CGuideControlMode::IDC_MODE_LIST)->addItem("Reserved");
    Clear();
    Pick(page, CGuideControlMode::IDC_MODE_LIST, 4);
    EXPECT_EQ(page.GetSelectedMode(), -1);
    const FieldWriteResult result = page.Write();
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(result.invalid, 1);
    EXPECT_EQ(Value(kMode), 9);
}

TEST_F(ControlPagesIntegration, GearPageUsesTheObjectsInModeNineAndTheParametersOtherwise) {
    const struct {
        const char* what;
        int mode;
        bool modeFails;
        std::vector<unsigned short> addresses;
        std::vector<int> labels; // radio 1059, labels 1223, 1224
    } cases[] = {
        {"EtherCAT",
         9,
         false,
         {REG_OBJ_GEAR_PULSES, REG_OBJ_GEAR_NUMERATOR, REG_OBJ_GEAR_DENOMINATOR},
         {42800, 42801, 42802}},
        {"position", 0, false, {kPulses, kNumerator, kDenominator}, {42803, 42804, 42805}},
        {"CANopen", 10, false, {kPulses, kNumerator, kDenominator}, {42803, 42804, 42805}},
        {"mode unread", 9, true, {kPulses, kNumerator, kDenominator}, {42803, 42804, 42805}},
    };
    const int edits[] = {CGuideElectGearSel::IDC_PULSES_EDIT, CGuideElectGearSel::IDC_NUMERATOR_EDIT,
                         CGuideElectGearSel::IDC_DENOMINATOR_EDIT};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open([&](MainDrive& m) {
            SetValue(kMode, c.mode);
            if (c.modeFails)
                m.FailRegister(kMode, Access::Read);
            SetValue(kPulses, 4000);
            SetValue(kNumerator, 3);
            SetValue(kDenominator, 7);
            m.SetObject(REG_OBJ_GEAR_PULSES, 131072);
            m.SetObject(REG_OBJ_GEAR_NUMERATOR, 5);
            m.SetObject(REG_OBJ_GEAR_DENOMINATOR, 11);
        });
        main->MendAllRegisters();
        CGuideElectGearSel& page = window->gear;
        EXPECT_EQ(page.GetDlgItemText(CGuideElectGearSel::IDC_PULSES_RADIO), GetLangText(c.labels[0]));
        EXPECT_EQ(page.GetDlgItemText(CGuideElectGearSel::IDC_NUMERATOR_LABEL), GetLangText(c.labels[1]));
        EXPECT_EQ(page.GetDlgItemText(CGuideElectGearSel::IDC_DENOMINATOR_LABEL), GetLangText(c.labels[2]));
        // The pulses are chosen: the ratio's edits are disabled, and the other way round.
        EXPECT_TRUE(page.GetDlgItem(edits[0])->isEnabled());
        EXPECT_FALSE(page.GetDlgItem(edits[1])->isEnabled());
        page.CheckRadioButton(CGuideElectGearSel::IDC_RATIO_RADIO, CGuideElectGearSel::IDC_PULSES_RADIO,
                              CGuideElectGearSel::IDC_RATIO_RADIO);
        page.OnRatioSelected();
        EXPECT_FALSE(page.GetDlgItem(edits[0])->isEnabled());
        EXPECT_TRUE(page.GetDlgItem(edits[2])->isEnabled());

        // A mode chosen later does not move the page to other values.
        SetValue(kMode, c.mode == 9 ? 0 : 9);
        page.Load();
        EXPECT_EQ(Reads(), c.addresses);
        const bool objects = c.addresses.front() == REG_OBJ_GEAR_PULSES;
        EXPECT_EQ(page.GetDlgItemText(edits[0]), objects ? "131072" : "4000");
        EXPECT_EQ(page.GetDlgItemText(edits[1]), objects ? "5" : "3");
        EXPECT_EQ(page.GetDlgItemText(edits[2]), objects ? "11" : "7");

        // All three are written, in order, the disabled pulses edit as well.
        Clear();
        Type(page, edits[1], "2");
        EXPECT_TRUE(page.Write().AllWritten());
        const Pages written = Writes();
        ASSERT_EQ(written.size(), 3u);
        EXPECT_EQ(written[0], std::make_pair(c.addresses[0], objects ? 131072 : 4000));
        EXPECT_EQ(written[1], std::make_pair(c.addresses[1], 2));
        EXPECT_EQ(written[2], std::make_pair(c.addresses[2], objects ? 11 : 7));
        EXPECT_EQ(objects ? main->Object(REG_OBJ_GEAR_NUMERATOR) : Value(kNumerator), 2);
        EXPECT_EQ(objects ? Value(kNumerator) : main->Object(REG_OBJ_GEAR_NUMERATOR), objects ? 3 : 5);
        Close();
    }
}

// Every page writes nothing before its host loads it; once loaded, the host writes them in the
// order it made them, each in its own order.
TEST_F(ControlPagesIntegration, NothingBeforeTheFirstLoadThenEveryPageInOrder) {
    Open([&](MainDrive& m) {
        m.SetModeMask(0x07FF);
        SetValue(kMode, 3);
        SetValue(kInvert, 1);
        SetValue(kAlias, 12);
        SetValue(kAliasSource, 1);
        SetValue(kCanBaud, 4);
    });
    // Before its load: the EtherCAT page shows "0" and no source, the CANopen page no rate.
    EXPECT_EQ(window->ethercat.GetDlgItemText(CGuideComEtherCATSetting::IDC_ALIAS_EDIT), "0");
    EXPECT_EQ(Selection(window->ethercat, CGuideComEtherCATSetting::IDC_SOURCE_LIST), -1);
    EXPECT_EQ(Selection(window->canopen, CGuideComCanOpenSetting::IDC_BAUD_LIST), -1);
    Type(window->output, CGuideFreqDivOutput::IDC_PULSES_EDIT, "100");
    for (CChildPage* page : window->All()) {
        const FieldWriteResult result = page->Write();
        EXPECT_EQ(result.written + result.failed + result.unread + result.invalid, 0);
    }
    EXPECT_EQ(window->host.WriteLoaded().written, 0);
    EXPECT_TRUE(Writes().empty());

    for (CChildPage* page : window->All())
        window->host.LoadAndShow(*page);
    EXPECT_EQ(Reads(), (std::vector<unsigned short>{kMode, kPulses, kNumerator, kDenominator, kOutput,
                                                    kInvert, kAlias, kCanBaud, kAliasSource, kAlias}));
    EXPECT_EQ(window->host.Shown(), &window->ethercat);
    EXPECT_TRUE(window->ethercat.isVisible());
    EXPECT_FALSE(window->canopen.isVisible());
    EXPECT_EQ(Selection(window->canopen, CGuideComCanOpenSetting::IDC_BAUD_LIST), 4);
    EXPECT_EQ(Selection(window->ethercat, CGuideComEtherCATSetting::IDC_SOURCE_LIST), 1);
    EXPECT_EQ(window->ethercat.GetDlgItemText(CGuideComEtherCATSetting::IDC_ALIAS_EDIT), "12");

    Clear();
    const FieldWriteResult result = window->host.WriteLoaded();
    EXPECT_EQ(result.written, 10);
    EXPECT_TRUE(result.AllWritten());
    EXPECT_EQ(Writes(), (Pages{{kMode, 3},
                               {kPulses, 10000},
                               {kNumerator, 1},
                               {kDenominator, 1},
                               {kOutput, 2500},
                               {kInvert, 1},
                               {kAlias, 12},
                               {kCanBaud, 4},
                               {kAliasSource, 1},
                               {kAlias, 12}}));
}

TEST_F(ControlPagesIntegration, TheUsersChoicesAreWritten) {
    Open();
    for (CChildPage* page : window->All())
        page->Load();
    Pick(window->canopen, CGuideComCanOpenSetting::IDC_BAUD_LIST, 3); // "3:250K"
    Type(window->canopen, CGuideComCanOpenSetting::IDC_ALIAS_EDIT, " 7 ");
    Pick(window->ethercat, CGuideComEtherCATSetting::IDC_SOURCE_LIST, 1);
    window->output.Item<QCheckBox>(CGuideFreqDivOutput::IDC_INVERT_CHECK)->setChecked(true);
    Type(window->output, CGuideFreqDivOutput::IDC_PULSES_EDIT, "4096");
    Clear();
    window->output.Write();
    window->canopen.Write();
    window->ethercat.Write();
    EXPECT_EQ(
        Writes(),
        (Pages{{kOutput, 4096}, {kInvert, 1}, {kAlias, 7}, {kCanBaud, 3}, {kAliasSource, 1}, {kAlias, 1}}));
    EXPECT_EQ(Value(kCanBaud), 3);
    EXPECT_EQ(Value(kAlias), 1); // the EtherCAT page wrote what it had read, after the CANopen page
}

// Values the page could not read, values no item stands for, and edits that hold no number are
// shown as the page shows them and never written; the rest of the page is.
TEST_F(ControlPagesIntegration, UnreadValuesAndNoNumbersAreNotWritten) {
    Open([&](MainDrive& m) {
        SetValue(kCanBaud, 9);     // no such rate
        SetValue(kAliasSource, 7); // no such source
        m.FailRegister(kOutput, Access::Read);
        m.FailRegister(kInvert, Access::Read);
        m.FailRegister(kPulses, Access::Read);
    });
    for (CChildPage* page : window->All())
        page->Load();
    main->MendAllRegisters();
    CGuideFreqDivOutput& output = window->output;
    EXPECT_EQ(output.GetDlgItemText(CGuideFreqDivOutput::IDC_PULSES_EDIT), "-1");
    EXPECT_FALSE(output.GetDlgItem(CGuideFreqDivOutput::IDC_PULSES_EDIT)->isEnabled());
    EXPECT_FALSE(output.GetDlgItem(CGuideFreqDivOutput::IDC_INVERT_CHECK)->isEnabled());
    EXPECT_EQ(window->gear.GetDlgItemText(CGuideElectGearSel::IDC_PULSES_EDIT), "-1");
    EXPECT_EQ(Selection(window->canopen, CGuideComCanOpenSetting::IDC_BAUD_LIST), -1);
    EXPECT_EQ(Selection(window->ethercat, CGuideComEtherCATSetting::IDC_SOURCE_LIST), -1);

    Type(window->gear, CGuideElectGearSel::IDC_NUMERATOR_EDIT, "12abc");
    Type(window->gear, CGuideElectGearSel::IDC_DENOMINATOR_EDIT, "");
    Type(window->canopen, CGuideComCanOpenSetting::IDC_ALIAS_EDIT, "0x10");
    Clear();
    FieldWriteResult result;
    for (CChildPage* page : window->All())
        result += page->Write();
    EXPECT_EQ(Writes(), (Pages{{kMode, 0}, {kAlias, 1}}));
    EXPECT_EQ(result.unread, 5);  // pulses, output, inversion, rate, source
    EXPECT_EQ(result.invalid, 3); // numerator, denominator, alias of the CANopen page
    for (unsigned short address : {kPulses, kNumerator, kDenominator, kOutput, kInvert})
        EXPECT_EQ(Value(address), main->Parameter((address - 1) / 2).defaultValue) << address;
    EXPECT_EQ(Value(kCanBaud), 9);
    EXPECT_EQ(Value(kAliasSource), 7);

    // A whole number typed over the unread value is the user's and is written.
    Clear();
    Type(output, CGuideFreqDivOutput::IDC_PULSES_EDIT, "1024");
    output.Write();
    EXPECT_EQ(Writes(), (Pages{{kOutput, 1024}}));
}

TEST_F(ControlPagesIntegration, PulseOutputControlsFollowTheOutput) {
    const struct {
        int output;
        const char* shown;
        bool enabled;
    } cases[] = {{2500, "2500", true}, {0, "0", false}, {-5, "-5", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        Open([&](MainDrive&) { SetValue(kOutput, c.output); });
        CGuideFreqDivOutput& page = window->output;
        page.Load();
        EXPECT_EQ(page.GetDlgItemText(CGuideFreqDivOutput::IDC_PULSES_EDIT), c.shown);
        EXPECT_EQ(page.GetDlgItem(CGuideFreqDivOutput::IDC_PULSES_EDIT)->isEnabled(), c.enabled);
        EXPECT_EQ(page.GetDlgItem(CGuideFreqDivOutput::IDC_INVERT_CHECK)->isEnabled(), c.enabled);
        // Disabled controls are written as well.
        Clear();
        page.Write();
        EXPECT_EQ(Writes(), (Pages{{kOutput, c.output}, {kInvert, 0}}));
        Close();
    }
}

// Enter in an edit of a page neither ends nor hides it.
TEST_F(ControlPagesIntegration, EnterKeepsThePageOpen) {
    Open();
    const std::pair<CChildPage*, int> edits[] = {
        {&window->gear, CGuideElectGearSel::IDC_PULSES_EDIT},
        {&window->output, CGuideFreqDivOutput::IDC_PULSES_EDIT},
        {&window->canopen, CGuideComCanOpenSetting::IDC_ALIAS_EDIT},
        {&window->ethercat, CGuideComEtherCATSetting::IDC_ALIAS_EDIT},
    };
    for (auto [page, id] : edits) {
        window->host.LoadAndShow(*page);
        auto* edit = page->Item<QLineEdit>(id);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(page->isVisible()) << page->GetDialogId();
        EXPECT_TRUE(window->isVisible());
    }
}

} // namespace
