// The control command page and the electronic gear page on a simulated drive, opened as the tree
// opens them: the command page each mode shows, loads and confirms (the position page also in the
// combined modes), a mode that could not be read or that no item names written only once the user
// picks one, a confirm the drive did not take warning instead of offering the save, maximising
// through the main window, and the gear page's parameters or objects.
#include "params/ControlCommand.h"

#include "DrivePageFixture.h"
#include "common/EventLoop.h"
#include "core/AppMessages.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "link/ModbusFrame.h"
#include "params/ControlModeList.h"
#include "params/GuideControlMode.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <mutex>
#include <utility>
#include <vector>

namespace {

using sim::MainDrive;
using Writes = std::vector<std::pair<unsigned short, int>>; // (register, value) in request order

// Short form of a parameter's register address: P(1, 35) is the register of Pr1.35. Being
// constexpr, it can fill the tables of expected registers below.
constexpr unsigned short P(int group, int number) {
    return PARAM_ADDRESS_RULE(group, number);
}

// Drops the values and keeps order and repeats, so a comparison with an expected list fails on a
// missing, extra, doubled or reordered write.
std::vector<unsigned short> Registers(const Writes& writes) {
    std::vector<unsigned short> regs;
    for (const auto& w : writes)
        regs.push_back(w.first);
    return regs;
}

// The registers each command page writes on confirm, in request order. Vector comparison makes
// that order part of the expectation, so a page that writes in another order needs its list
// changed here.
const std::vector<unsigned short> kPositionPage = {P(0, 0), P(0, 7), P(0, 6), P(1, 35)};
const std::vector<unsigned short> kSpeedPage = {P(3, 0),  P(3, 2),  P(3, 3),  P(3, 12),
                                                P(3, 13), P(3, 14), P(3, 15), P(3, 16)};
// Holds for the Pr3.17 the drive is prepared with. With Pr3.17 at 2 the page ends with Pr3.22 and
// Pr3.18 instead of Pr3.19 and Pr3.20, as the test that picks torque mode expects.
const std::vector<unsigned short> kTorquePage = {P(3, 21), P(3, 17), P(3, 19), P(3, 20)};
const std::vector<unsigned short> kEtherCATPage = {P(0, 0), REG_OBJ_MOTION_POLARITY};

// Common ground of both page suites: OpenPage prepares the drive and starts recording register
// writes, WritesOf runs one user action and returns the writes it caused.
class SettingsPageTest : public testing::Test, public testutil::DrivePage {
protected:
    void TearDown() override {
        // The observer captures this fixture and uses m_lock and m_writes, so it has to go before
        // those members are destroyed.
        drive.SetRequestObserver(nullptr);
        Close();
    }

    template <typename Page> Page* OpenPage(int pageId, const std::function<void()>& before = nullptr) {
        Page* page = Open<Page>(pageId, {}, [&] {
            // The common values go in first and `before` runs after them, so a test can override
            // any of them. Both happen while the page is being opened, in time for what it reads
            // from the drive.
            main->SetCommandInputValues();
            if (before)
                before();
        });
        // Installed only after the page is open, so requests made while opening are never
        // recorded.
        drive.SetRequestObserver([this](const qvcom::Bytes& r) {
            // Only single register writes count; reads and other functions are passed over. The
            // length check also guarantees that the bytes up to r[7] exist.
            if (r.size() < 10 || r[1] != qvcom::FC_WRITE_REGISTER)
                return;
            std::lock_guard<std::mutex> lock(m_lock);
            // Register and value arrive high byte first. 250000 is 0x0003D090, sent as 00 03 D0
            // 90, and the shifts put it together again. r[4] is made unsigned before its shift by
            // 24, since a top byte of 0x80 or more would not fit a signed int there; FF FF FF FF
            // thus comes out as -1.
            m_writes.push_back(
                {static_cast<unsigned short>(r[2] << 8 | r[3]),
                 static_cast<int>(static_cast<unsigned>(r[4]) << 24 | r[5] << 16 | r[6] << 8 | r[7])});
        });
        return page;
    }
    // What `act` wrote, in order.
    Writes WritesOf(const std::function<void()>& act) {
        {
            // The inner block releases the lock before `act` runs. The observer takes the same
            // mutex for each write, and std::mutex is not recursive, so holding it across `act`
            // would block the recording.
            std::lock_guard<std::mutex> lock(m_lock);
            m_writes.clear();
        }
        // Message boxes of earlier actions go too, so box counts and AskedToSave() speak of this
        // action alone.
        folder.boxes.clear();
        act();
        std::lock_guard<std::mutex> lock(m_lock);
        return m_writes;
    }

private:
    // Guards m_writes, which the observer fills and WritesOf clears and copies.
    std::mutex m_lock;
    Writes m_writes;
};

class ControlCommand : public SettingsPageTest {
protected:
    // Pr0.01 holds the control mode and is set before `before` runs, so a test can still replace
    // it or make its read fail.
    CControlCommand* OpenInMode(int mode, const std::function<void()>& before = nullptr) {
        page = OpenPage<CControlCommand>(CControlCommand::kPageId, [&] {
            SetPr(0, 1, mode);
            if (before)
                before();
        });
        return page;
    }
    Writes Confirm() {
        return WritesOf([&] { Click(*page, CControlCommand::IDC_CONFIRM); });
    }

    CControlCommand* page = nullptr;
};

TEST_F(ControlCommand, EachModeShowsLoadsAndConfirmsItsCommandPage) {
    // `shown` and `loaded` are separate because modes 6 and 8 show the position page without
    // loading it. Nothing of that page may then be written, and confirm sends Pr0.01 alone.
    const struct {
        int mode;
        int shown; // 0 position, 1 speed, 2 torque, 3 EtherCAT
        bool loaded;
        std::vector<unsigned short> written; // after Pr0.01
    } cases[] = {
        {0, 0, true, kPositionPage}, {1, 1, true, kSpeedPage},     {2, 2, true, kTorquePage},
        {3, 0, true, kPositionPage}, {4, 0, true, kPositionPage},  {5, 0, true, kPositionPage},
        {7, 0, true, kPositionPage}, {10, 0, true, kPositionPage}, {6, 0, false, {}},
        {8, 0, false, {}},           {9, 3, true, kEtherCATPage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(OpenInMode(c.mode));
        EXPECT_EQ(page->Frame()->windowTitle().toStdString(), GetLangText(39039));
        EXPECT_EQ(page->SelectedMode(), c.mode);
        CChildPage* pages[] = {&page->m_PositionPage, &page->m_SpeedPage, &page->m_TorquePage,
                               &page->m_EtherCATPage};
        // Exactly one of the four pages may be visible, and no hidden page may have loaded; in
        // mode 9 only k = 3 passes both.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(pages[k]->isVisible(), k == c.shown) << k;
            EXPECT_EQ(pages[k]->IsLoaded(), k == c.shown && c.loaded) << k;
        }
        // The mode goes out before the page's own registers. Mode 9 gives Pr0.01, Pr0.00 and the
        // polarity object; mode 6 gives just Pr0.01.
        std::vector<unsigned short> expected = {P(0, 1)};
        expected.insert(expected.end(), c.written.begin(), c.written.end());
        const Writes written = Confirm();
        EXPECT_EQ(Registers(written), expected);
        EXPECT_EQ(written.front().second, c.mode);
        EXPECT_TRUE(AskedToSave());
        // Each case opens its own page, so recording stops and the page closes before the next
        // one.
        drive.SetRequestObserver(nullptr);
        Close();
    }
}

// In the combined modes the position page the user edited is written on confirm.
TEST_F(ControlCommand, EditsOfThePositionPageInACombinedModeAreWritten) {
    ASSERT_TRUE(OpenInMode(4));
    Click(page->m_PositionPage, CGuideCmdInputPosSetting::IDC_PULSE_AB_PHASE);
    Type(page->m_PositionPage, CGuideCmdInputPosSetting::IDC_MAX_FREQUENCY, "250000");
    const Writes written = Confirm();
    EXPECT_EQ(Registers(written),
              (std::vector<unsigned short>{P(0, 1), P(0, 0), P(0, 7), P(0, 6), P(1, 35)}));
    // The AB phase button stands for 2 in Pr0.07. The mode is written back as 4, so editing the
    // position page does not turn a combined mode into plain position mode.
    EXPECT_EQ(Pr(0, 7), 2);
    EXPECT_EQ(Pr(1, 35), 250000);
    EXPECT_EQ(Pr(0, 1), 4);
}

TEST_F(ControlCommand, PickingAnotherModeLoadsItsPageAndConfirmWritesOnlyThat) {
    // Opens in speed mode with Pr3.17 at 2, which decides the registers the torque page writes
    // further down.
    ASSERT_TRUE(OpenInMode(1, [&] { SetPr(3, 17, 2); }));
    auto* list = page->Item<QComboBox>(CControlCommand::IDC_MODE_LIST);
    // Picking writes nothing yet.
    EXPECT_TRUE(
        WritesOf([&] { Pick(*page, CControlCommand::IDC_MODE_LIST, FindListControlMode(list, 2)); }).empty());
    EXPECT_TRUE(page->m_TorquePage.isVisible());
    EXPECT_FALSE(page->m_SpeedPage.isVisible());
    EXPECT_TRUE(page->m_TorquePage.IsLoaded());
    const Writes written = Confirm();
    // No speed register appears: the page shown at opening was loaded too, but only the page of
    // the picked mode is written.
    EXPECT_EQ(Registers(written),
              (std::vector<unsigned short>{P(0, 1), P(3, 21), P(3, 17), P(3, 22), P(3, 18)}));
    EXPECT_EQ(written.front().second, 2);
    EXPECT_EQ(Pr(0, 1), 2);
    EXPECT_TRUE(AskedToSave());
}

// A mode that could not be read, or that the list does not offer, selects nothing and writes
// nothing: confirm says so instead of offering the save, until the user picks a mode.
TEST_F(ControlCommand, AnUnreadOrUnofferedModeIsWrittenOnlyOnceTheUserPicksOne) {
    const struct {
        const char* what;
        std::function<void(ControlCommand&)> arrange;
    } cases[] = {
        {"unread", [](ControlCommand& t) { t.main->FailRegister(P(0, 1), MainDrive::Access::Read); }},
        {"not offered", [](ControlCommand& t) { t.main->SetModeMask(0x0207); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(OpenInMode(5, [&] { c.arrange(*this); }));
        // The failed read has done its work once the page is open. With the registers mended, an
        // empty confirm can only be the page's own decision.
        main->MendAllRegisters();
        EXPECT_EQ(page->SelectedMode(), -1);
        EXPECT_EQ(page->Item<QComboBox>(CControlCommand::IDC_MODE_LIST)->currentIndex(), -1);
        EXPECT_TRUE(page->m_PositionPage.isVisible());
        EXPECT_FALSE(page->m_PositionPage.IsLoaded());
        EXPECT_TRUE(Confirm().empty());
        ASSERT_EQ(folder.boxes.size(), 1u);
        // The bare text, without a register list, because no write was tried; a refused write
        // names its register through Warning().
        EXPECT_EQ(folder.boxes[0].text, GetLangText(97106));
        EXPECT_EQ(Pr(0, 1), 5);

        auto* list = page->Item<QComboBox>(CControlCommand::IDC_MODE_LIST);
        Pick(*page, CControlCommand::IDC_MODE_LIST, FindListControlMode(list, 0));
        EXPECT_TRUE(page->m_PositionPage.IsLoaded());
        const Writes written = Confirm();
        EXPECT_EQ(Registers(written),
                  (std::vector<unsigned short>{P(0, 1), P(0, 0), P(0, 7), P(0, 6), P(1, 35)}));
        EXPECT_EQ(Pr(0, 1), 0);
        EXPECT_TRUE(AskedToSave());
        drive.SetRequestObserver(nullptr);
        Close();
    }
}

TEST_F(ControlCommand, AConfirmTheDriveDoesNotTakeWarnsInsteadOfOfferingTheSave) {
    ASSERT_TRUE(OpenInMode(0));
    main->FailRegister(P(0, 6), MainDrive::Access::Write);
    Confirm();
    ASSERT_EQ(folder.boxes.size(), 1u);
    // One box in all means that the warning took the place of the save question. It names Pr0.06
    // alone, although the other registers of the page are confirmed with it.
    EXPECT_EQ(folder.boxes[0].text, Warning(97106, {P(0, 6)}));
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(39039));
    EXPECT_TRUE(window->HasPage(CControlCommand::kPageId));

    // Mended first, so the text that is no number is the only cause of the second warning. Its
    // message differs from that of a refused write, and Pr1.35 keeps 500000 instead of a 12 taken
    // from the leading digits.
    main->MendAllRegisters();
    Type(page->m_PositionPage, CGuideCmdInputPosSetting::IDC_MAX_FREQUENCY, "12abc");
    Confirm();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Warning(39141, {P(1, 35)}));
    EXPECT_EQ(Pr(1, 35), 500000);
}

TEST_F(ControlCommand, MaximisingGivesThePageThePageArea) {
    ASSERT_TRUE(OpenInMode(0));
    window->resize(2400, 1600); // a page area larger than the page
    testutil::Pump();
    // If frame and page area already had the same size, the geometry check at the end would prove
    // little.
    ASSERT_NE(page->Frame()->size(), window->PageArea()->size());
    // Windows uses the low four bits of a WM_SYSCOMMAND parameter itself. The added 2 checks that
    // the command is recognised with those bits set, which a plain comparison with SC_MAXIMIZE
    // would miss.
    SendMessage(page->GetSafeHwnd(), platform::gui::WM_SYSCOMMAND, platform::gui::SC_MAXIMIZE | 2, 0);
    testutil::Pump();
    EXPECT_EQ(page->Frame()->geometry(), QRect(QPoint(0, 0), window->PageArea()->size()));
}

class ElectGearSetting : public SettingsPageTest {};

TEST_F(ElectGearSetting, TheObjectsInModeNineAndTheParametersOtherwise) {
    const struct {
        int mode;
        std::vector<unsigned short> registers;
    } cases[] = {
        {9, {REG_OBJ_GEAR_PULSES, REG_OBJ_GEAR_NUMERATOR, REG_OBJ_GEAR_DENOMINATOR}},
        {0, {P(0, 8), P(0, 9), P(0, 10)}},
        {1, {P(0, 8), P(0, 9), P(0, 10)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Pr0.08 and the pulses object get different values, so the text in the edit tells which
        // of them the page read: 131072 in mode 9, 4000 otherwise.
        auto* page = OpenPage<CElectGearSetting>(CElectGearSetting::kPageId, [&] {
            SetPr(0, 1, c.mode);
            SetPr(0, 8, 4000);
            SetAt(REG_OBJ_GEAR_PULSES, 131072);
        });
        ASSERT_TRUE(page);
        EXPECT_EQ(page->Frame()->windowTitle().toStdString(), GetLangText(45020));
        CGuideElectGearSel& gear = page->m_GearPage;
        EXPECT_TRUE(gear.isVisible());
        EXPECT_TRUE(gear.IsLoaded());
        EXPECT_EQ(gear.GetDlgItemText(CGuideElectGearSel::IDC_PULSES_EDIT), c.mode == 9 ? "131072" : "4000");
        Type(gear, CGuideElectGearSel::IDC_NUMERATOR_EDIT, "3");
        const Writes written = WritesOf([&] { Click(*page, CElectGearSetting::IDC_CONFIRM); });
        EXPECT_EQ(Registers(written), c.registers);
        // The numerator is the second register of either set, so the typed 3 must be in the second
        // write.
        EXPECT_EQ(written[1].second, 3);
        EXPECT_TRUE(AskedToSave());

        // A value that is no number is refused with its warning; one the drive does not take too.
        Type(gear, CGuideElectGearSel::IDC_DENOMINATOR_EDIT, "");
        // Run through WritesOf for its clearing of the boxes; the writes are not looked at. The
        // empty denominator is the third register, hence registers[2] in the warning.
        WritesOf([&] { Click(*page, CElectGearSetting::IDC_CONFIRM); });
        ASSERT_EQ(folder.boxes.size(), 1u);
        EXPECT_EQ(folder.boxes[0].text, Warning(39141, {c.registers[2]}));
        // A valid number again, so that the next warning comes from the refused write and not from
        // the text.
        Type(gear, CGuideElectGearSel::IDC_DENOMINATOR_EDIT, "7");
        main->FailRegister(c.registers[2], MainDrive::Access::Write);
        WritesOf([&] { Click(*page, CElectGearSetting::IDC_CONFIRM); });
        ASSERT_EQ(folder.boxes.size(), 1u);
        EXPECT_EQ(folder.boxes[0].text, Warning(97106, {c.registers[2]}));
        EXPECT_EQ(folder.boxes[0].caption, GetLangText(45020));
        drive.SetRequestObserver(nullptr);
        Close();
    }
}

} // namespace
