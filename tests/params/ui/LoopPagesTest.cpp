// The current, position and speed loop pages on a simulated drive: each loads its rows and
// confirm writes them (never the tuning mode nor the stiffness), then asks to save; the gains
// follow the tuning mode; a tuning mode or stiffness picked goes to the drive at once and, where
// the drive's tuning sets the gains, the page is read again; failed reads are not written back;
// the loop's picture is drawn in its frame.
#include "params/LoopPages.h"

#include "DrivePageFixture.h"
#include "common/EventLoop.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using sim::MainDrive;

class LoopPages : public testing::Test, public testutil::DrivePage {
protected:
    // The page on a drive as shipped (tuning mode 1, stiffness 11), set up further by `before`.
    CLoopPage* OpenPage(int pageId, const std::function<void()>& before = nullptr) {
        page = Open<CLoopPage>(pageId, {}, [&] {
            main->SetCommandInputValues();
            main->SetGainValues();
            main->SetLimitAndBrakeValues();
            if (before)
                before();
        });
        return page;
    }
    int ParamOf(const LoopRow& row) const { return Pr(row.group, row.number); }
    std::string Text(int id) const { return page->GetDlgItemText(id); }
    bool Enabled(int id) const { return page->GetDlgItem(id)->isEnabled(); }
    void Confirm() {
        folder.boxes.clear();
        Click(*page, page->Definition().confirmId);
    }

    CLoopPage* page = nullptr;
};

// The labels of the loop pages and of the gain page show the parameter names whole, in both
// languages.
class LoopPageLabels : public testing::TestWithParam<int>, public testutil::DrivePage {
protected:
    LoopPageLabels() : DrivePage(GetParam()) {}
};

TEST_P(LoopPageLabels, ShowTheirTextsWhole) {
    for (int id : {CCurrentLoop::kPageId, CPositionLoop::kPageId, CSpeedLoop::kPageId, 221}) {
        SCOPED_TRACE(id);
        Close();
        CMyDialogEx* page = Open<CMyDialogEx>(id, {}, [&] {
            main->SetCommandInputValues();
            main->SetGainValues();
        });
        ASSERT_TRUE(page);
        ExpectLabelsWhole(*page);
    }
}

INSTANTIATE_TEST_SUITE_P(EnglishAndChinese, LoopPageLabels, testing::Values(9, 4));

// Each page shows its rows as the drive holds them and confirm writes every row, but neither the
// tuning mode nor the stiffness; the current loop's confirm is its OK button.
TEST_F(LoopPages, EachPageLoadsAndConfirmsItsRows) {
    const std::pair<int, int> pages[] = {
        {CCurrentLoop::kPageId, 45040}, {CPositionLoop::kPageId, 45041}, {CSpeedLoop::kPageId, 45042}};
    for (const auto& [id, title] : pages) {
        SCOPED_TRACE(id);
        Close();
        ASSERT_TRUE(OpenPage(id, [&] { SetPr(2, 0, 1); }));
        const LoopPageDef& def = page->Definition();
        EXPECT_EQ(page->windowTitle().toStdString(), GetLangText(title));
        EXPECT_EQ(Text(def.confirmId), GetLangText(39010));
        EXPECT_EQ(def.confirmId == 1, id == CCurrentLoop::kPageId);
        for (const LoopRow& row : def.rows) {
            EXPECT_EQ(Text(row.labelId), GetLangText(60000 + 100 * row.group + row.number)) << row.editId;
            EXPECT_EQ(Text(row.editId), std::to_string(ParamOf(row))) << row.editId;
        }
        EXPECT_EQ(page->GetDlgItem(CLoopPage::IDC_TUNING_MODE) != nullptr, def.tuning);
        if (def.tuning) {
            EXPECT_EQ(Selected(*page, CLoopPage::IDC_TUNING_MODE), 1);
            EXPECT_EQ(page->Item<QComboBox>(CLoopPage::IDC_STIFFNESS)->currentText(), "11");
        }

        // A value of each row's own, within its limits.
        std::vector<int> typed;
        for (const LoopRow& row : def.rows) {
            typed.push_back(WithinLimits(row.group, row.number, 41 + static_cast<int>(typed.size())));
            Type(*page, row.editId, std::to_string(typed.back()));
        }
        // The tuning values change on the drive meanwhile: confirm leaves them.
        SetPr(0, 2, 2);
        SetPr(0, 3, 17);
        Confirm();
        for (std::size_t k = 0; k < def.rows.size(); ++k)
            EXPECT_EQ(ParamOf(def.rows[k]), typed[k]) << def.rows[k].editId;
        EXPECT_EQ(Pr(0, 2), 2);
        EXPECT_EQ(Pr(0, 3), 17);
        EXPECT_TRUE(AskedToSave());
        EXPECT_TRUE(page->isVisible());
    }
}

// The gain edits are the user's only in tuning mode 0; a mode that could not be read counts as
// tuning and shows no selection. Labels, Pr0.04 and the command filters stay enabled.
TEST_F(LoopPages, GainsFollowTheTuningMode) {
    struct Case {
        int mode; // -1: the read fails
        bool gains;
    };
    const Case cases[] = {{0, true}, {1, false}, {2, false}, {-1, false}};
    for (int id : {CPositionLoop::kPageId, CSpeedLoop::kPageId})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(id) + " mode " + std::to_string(c.mode));
            Close();
            ASSERT_TRUE(OpenPage(id, [&] {
                if (c.mode < 0)
                    main->FailRegister(PARAM_ADDRESS_RULE(0, 2), MainDrive::Access::Read);
                else
                    SetPr(0, 2, c.mode);
            }));
            EXPECT_EQ(Selected(*page, CLoopPage::IDC_TUNING_MODE), c.mode);
            for (const LoopRow& row : page->Definition().rows) {
                EXPECT_EQ(Enabled(row.editId), !row.gain || c.gains) << row.editId;
                EXPECT_TRUE(Enabled(row.labelId)) << row.labelId;
            }
        }
}

// A tuning mode picked goes to the drive at once: a tuning mode disables the gains and shows what
// the tuning set; mode 0 enables them and reads nothing. A stiffness picked is written and the
// page read again.
TEST_F(LoopPages, TuningPickedIsWrittenAtOnce) {
    ASSERT_TRUE(OpenPage(CSpeedLoop::kPageId, [&] { SetPr(0, 2, 0); }));
    constexpr int kSpeedGain = 1133, kSecondSpeedGain = 1138; // Pr1.01, Pr1.06
    EXPECT_TRUE(Enabled(kSpeedGain));
    Pick(*page, CLoopPage::IDC_TUNING_MODE, 2);
    EXPECT_EQ(Pr(0, 2), 2);
    EXPECT_FALSE(Enabled(kSpeedGain));
    EXPECT_EQ(Text(kSpeedGain), std::to_string(30 + 8 * 11));
    EXPECT_EQ(Text(kSecondSpeedGain), std::to_string(30 + 8 * 11));

    auto* stiffness = page->Item<QComboBox>(CLoopPage::IDC_STIFFNESS);
    Pick(*page, CLoopPage::IDC_STIFFNESS, stiffness->findText("25"));
    EXPECT_EQ(Pr(0, 3), 25);
    EXPECT_EQ(Text(kSpeedGain), std::to_string(30 + 8 * 25));

    SetPr(1, 1, 555);
    Pick(*page, CLoopPage::IDC_TUNING_MODE, 0);
    EXPECT_EQ(Pr(0, 2), 0);
    EXPECT_TRUE(Enabled(kSpeedGain));
    EXPECT_EQ(Text(kSpeedGain), std::to_string(30 + 8 * 25)); // not read again
    EXPECT_TRUE(folder.boxes.empty());

    // Confirm sends what the page shows, not the tuning lists.
    Confirm();
    EXPECT_EQ(Pr(1, 1), 30 + 8 * 25);
    EXPECT_EQ(Pr(0, 2), 0);
    EXPECT_EQ(Pr(0, 3), 25);
}

// A failed read shows -1 and is not written back; what the user enters over it is.
TEST_F(LoopPages, FailedReadsAreNotWrittenBack) {
    ASSERT_TRUE(OpenPage(CCurrentLoop::kPageId,
                         [&] { main->FailRegister(PARAM_ADDRESS_RULE(6, 8), MainDrive::Access::Read); }));
    constexpr int kPositiveCompensation = 1135;
    EXPECT_EQ(Text(kPositiveCompensation), "-1");
    main->MendAllRegisters();
    SetPr(6, 8, 7);
    Type(*page, 1134, "5"); // Pr6.07
    Confirm();
    EXPECT_EQ(Pr(6, 8), 7);
    EXPECT_EQ(Pr(6, 7), 5);
    EXPECT_TRUE(AskedToSave());

    Type(*page, kPositiveCompensation, "-3");
    Confirm();
    EXPECT_EQ(Pr(6, 8), -3);

    // A write the drive does not take: the warning, no save question.
    main->FailRegister(PARAM_ADDRESS_RULE(2, 1), MainDrive::Access::Write,
                       sim::RegisterHooks::Refusal::Exception);
    Type(*page, 1140, "3000");
    Confirm();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Refused(97106, {PARAM_ADDRESS_RULE(2, 1)}));
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(45040));
}

// Each page draws its loop's picture at the top left of its (invisible) frame.
TEST_F(LoopPages, PictureDrawnInItsFrame) {
    for (int id : {CCurrentLoop::kPageId, CPositionLoop::kPageId, CSpeedLoop::kPageId}) {
        SCOPED_TRACE(id);
        Close();
        ASSERT_TRUE(OpenPage(id));
        const QWidget* frame = page->GetDlgItem(page->Definition().pictureFrameId);
        ASSERT_TRUE(frame);
        EXPECT_FALSE(frame->isVisible());
        const QImage shot = page->grab().toImage();
        const QImage picture(QString::fromStdString(GetPicDir() + "/" + page->Definition().picture));
        ASSERT_FALSE(picture.isNull());
        EXPECT_LE(frame->x() + picture.width(), page->width());
        EXPECT_LE(picture.height(), frame->height());
        // Inside the picture's border: its background, not the page's.
        EXPECT_EQ(shot.pixelColor(frame->x() + 10, frame->y() + 10), picture.pixelColor(10, 10));
    }
}

} // namespace
