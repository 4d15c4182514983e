// The alarm thresholds on a simulated drive: the edits locked until the fifth click on the note,
// the ten parameters read and written in their order, and what OK does not write: a threshold whose
// read failed, an entry that is no decimal number or lies outside its parameter's limits; the save
// question only after the drive took what was written.
#include "monitor/AlarmThresholdSetting.h"

#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "core/ParameterTable.h"
#include "core/TableLoaders.h"
#include "core/TextFormat.h"
#include "params/ui/DrivePageFixture.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

using sim::MainDrive;
using Threshold = CAlarmThresholdSetting::Threshold;

class AlarmThresholds : public testing::Test, public testutil::DrivePage {
protected:
    // The drive's observer uses members of this fixture, which go before the drive (a base) would
    // stop: the page and the drive stop first.
    void TearDown() override {
        drive.SetRequestObserver(nullptr);
        Close();
    }
    CAlarmThresholdSetting* OpenThresholds(const std::function<void()>& before = nullptr) {
        page = Open<CAlarmThresholdSetting>(CAlarmThresholdSetting::kPageId, {}, [&] {
            main->SetAlarmThresholdValues();
            if (before)
                before();
        });
        return page;
    }
    // Registers of the 32-bit writes the drive received, in order.
    void LogWrites() {
        drive.SetRequestObserver([this](const sim::Bytes& r) {
            if (r.size() >= 4 && r[1] == 0x06) {
                std::lock_guard<std::mutex> lock(m_lock);
                m_writes.push_back(static_cast<unsigned short>((r[2] << 8) | r[3]));
            }
        });
    }
    std::vector<unsigned short> Writes() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_writes;
    }
    void Ok() {
        folder.boxes.clear();
        Click(*page, platform::gui::IDC_OK);
    }
    int Value(const Threshold& t) const { return At(t.address); }

    CAlarmThresholdSetting* page = nullptr;
    std::mutex m_lock;
    std::vector<unsigned short> m_writes;
};

TEST_F(AlarmThresholds, FifthClickOnTheNoteUnlocksTheEdits) {
    ASSERT_TRUE(OpenThresholds());
    EXPECT_EQ(page->GetPageId(), 185);
    EXPECT_EQ(page->windowTitle().toStdString(), GetLangText(40121));
    const struct {
        int clicks;
        bool enabled;
        int counter;
    } cases[] = {{4, false, 4}, {5, true, 0}, {10, true, 0}};
    for (const auto& c : cases) {
        page->m_NoteClicks = 0;
        page->EnableEdits(false);
        for (int i = 0; i < c.clicks; ++i)
            page->OnNoteClicked();
        for (const Threshold& t : CAlarmThresholdSetting::Thresholds())
            EXPECT_EQ(page->GetDlgItem(t.editId)->isEnabled(), c.enabled) << c.clicks << " " << t.editId;
        EXPECT_EQ(page->m_NoteClicks, c.counter) << c.clicks;
    }
}

TEST_F(AlarmThresholds, OkWritesTheTenValuesInOrderThenOffersTheSave) {
    ASSERT_TRUE(OpenThresholds());
    const auto& table = CAlarmThresholdSetting::Thresholds();
    const unsigned short order[] = {947, 951, 957, 965, 961, 33, 35, 967, 969, 29};
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].address, order[i]);
        EXPECT_EQ(page->GetDlgItemText(table[i].editId), std::to_string(Value(table[i])));
        EXPECT_EQ(page->GetDlgItemText(table[i].labelId), GetLangText(table[i].labelTextId));
    }
    EXPECT_EQ(page->GetDlgItemText(table[0].editId), "60");
    // Locked: OK writes back what was read.
    SetPr(7, 25, 70);
    LogWrites();
    Ok();
    EXPECT_EQ(Writes(), std::vector<unsigned short>(std::begin(order), std::end(order)));
    EXPECT_EQ(Pr(7, 25), 60);
    EXPECT_TRUE(AskedToSave());
    EXPECT_TRUE(page->isVisible());

    // Unlocked, the user's value goes to its parameter.
    for (int i = 0; i < 5; ++i)
        page->OnNoteClicked();
    Type(*page, 1137, "45");
    Ok();
    EXPECT_EQ(Pr(0, 14), 45);
    EXPECT_TRUE(AskedToSave());
}

TEST_F(AlarmThresholds, EntriesThatMayNotBeWrittenAreRefusedNamingTheField) {
    ASSERT_TRUE(OpenThresholds());
    // The limits of the parameter table, as the main window reads them for the drive.
    LoadParameterDefinitions(g_ParameterTable, "", nullptr);
    for (int i = 0; i < 5; ++i)
        page->OnNoteClicked();
    LogWrites();
    const int deviationMax = g_ParameterTable.GetMaxValue(29);
    struct Entry {
        int edit;
        std::string text;
        int message;
    };
    const Entry entries[] = {{1136, "abc", 97162},
                             {1131, "", 97162},
                             {1134, "12x", 97162},
                             {1137, std::to_string(deviationMax + 1), 97163},
                             {1137, "-1", 97163}};
    for (const Entry& e : entries) {
        Type(*page, e.edit, e.text);
        Ok();
        ASSERT_EQ(folder.boxes.size(), 1u) << e.text;
        const Threshold* t = nullptr;
        for (const Threshold& th : CAlarmThresholdSetting::Thresholds())
            if (th.editId == e.edit)
                t = &th;
        ASSERT_NE(t, nullptr);
        const std::string field = GetLangText(t->labelTextId);
        EXPECT_EQ(folder.boxes[0].text, e.message == 97162
                                            ? Format(GetLangText(97162), field)
                                            : Format(GetLangText(97163), field, 0, deviationMax))
            << e.text;
        EXPECT_EQ(folder.boxes[0].caption, GetLangText(39128));
        EXPECT_TRUE(Writes().empty()) << e.text;
        // Put right, the value is written.
        page->ReadFromDrive();
    }
    Type(*page, 1137, std::to_string(deviationMax));
    Ok();
    EXPECT_EQ(Pr(0, 14), deviationMax);
    EXPECT_TRUE(AskedToSave());
}

TEST_F(AlarmThresholds, AThresholdWhoseReadFailedIsShownEmptyAndNeverWritten) {
    ASSERT_TRUE(OpenThresholds([&] { main->FailRegister(961, MainDrive::Access::Read); }));
    EXPECT_EQ(page->GetDlgItemText(1133), "");
    LogWrites();
    Ok();
    const auto writes = Writes();
    EXPECT_EQ(writes.size(), 9u);
    EXPECT_EQ(std::count(writes.begin(), writes.end(), 961), 0);
    EXPECT_TRUE(AskedToSave());
}

TEST_F(AlarmThresholds, AWriteTheDriveDoesNotTakeIsReportedWithoutTheSaveQuestion) {
    ASSERT_TRUE(OpenThresholds([&] { main->FailRegister(33, MainDrive::Access::Write); }));
    Ok();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Warning(97106, {33}));
}

TEST_F(AlarmThresholds, AnEntryPutBackAfterARefusedWriteWritesWhatTheEditShows) {
    // The drive refuses the first write of the deviation threshold, then takes writes again.
    ASSERT_TRUE(OpenThresholds([&] { main->FailRegister(29, MainDrive::Access::Write); }));
    ASSERT_EQ(page->GetDlgItemText(1137), "30");
    for (int i = 0; i < 5; ++i)
        page->OnNoteClicked();
    Type(*page, 1137, "45");
    Ok();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(Pr(0, 14), 30);
    main->MendRegister(29);
    // The user gives up the entry: the edit shows the value read again, and that is what is written.
    Type(*page, 1137, "30");
    Ok();
    EXPECT_EQ(Pr(0, 14), 30);
    EXPECT_TRUE(AskedToSave());
}

} // namespace
