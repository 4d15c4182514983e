// The motor pages against a simulated drive and the shipped database, in both languages: the
// wizard's motor stage hosted in a small window (a motor the list knows, one it lacks, a motor
// picked and written), the motor settings page and the encoder window opened from the main window
// (item 0 enabling the edits, what OK writes and what it leaves, page switches that read again, the
// two encoder selection fields), and what a value supplied by the database or typed by the user
// sends. Nothing is written that was neither read nor chosen.
#include "params/MotorSetting.h"
#include "app/App.h"
#include "app/MainWindow.h"
#include "app/PageBase.h"
#include "app/ui/ProgramFolder.h"
#include "common/EventLoop.h"
#include "core/ArbiterFixture.h"
#include "core/LanguageManager.h"
#include "core/MotorTable.h"
#include "params/CoderSetting.h"
#include "params/GuideMotorSel.h"
#include "params/ParamAddress.h"
#include "sim/MainDrive.h"

#include "common/TestDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

using sim::MainDrive;
using Refusal = sim::RegisterHooks::Refusal;

constexpr int kLanguages[] = {LANGUAGE_CHINESE, LANGUAGE_ENGLISH};

int Index(int group, int number) {
    return 64 * group + number;
}

std::string Text(const platform::gui::CDialogBase& d, int id) {
    return d.GetDlgItemText(id);
}

bool Enabled(const platform::gui::CDialogBase& d, int id) {
    return d.GetDlgItem(id)->isEnabled();
}

// What the user does with a list: picks an item.
void Pick(platform::gui::CDialogBase& d, int listId, int item) {
    auto* combo = d.Item<QComboBox>(listId);
    combo->setCurrentIndex(item);
    emit combo->activated(item);
}

// What the user does with an edit: types a new text.
void Type(platform::gui::CDialogBase& d, int id, const std::string& text) {
    auto* edit = d.Item<QLineEdit>(id);
    edit->setText(QString::fromStdString(text));
    emit edit->textEdited(edit->text());
}

int ItemOf(const platform::gui::CDialogBase& d, int listId, const std::string& text) {
    return d.Item<QComboBox>(listId)->findText(QString::fromStdString(text));
}

// A small window that hosts one child page, as the wizard will.
class HostWindow : public platform::gui::CDialogBase {
public:
    HostWindow() : CDialogBase(9000, 330, 250) {}
    CChildPageHost pages{*this};
};

// A drive on the arbiter, in a program folder of one language.
class MotorPages : public testing::Test {
protected:
    void TearDown() override { Close(); }

    void Start(int language, const std::function<void(MainDrive&)>& adjust = nullptr) {
        Close();
        folder = std::make_unique<testutil::ProgramFolder>(language);
        folder->answer = IDNO;
        main = std::make_unique<MainDrive>(drive);
        if (adjust)
            adjust(*main);
        testutil::OpenArbiter(g_MultiConnect, folder->dir, drive);
        g_MultiConnect.m_pLink->SetCurrentUseMode(USE_MODE_ONLINE);
    }
    void Close() {
        stage.reset(); // before the window that holds it
        host.reset();
        window.reset();
        if (main) {
            testutil::CloseArbiter(g_MultiConnect);
            main.reset();
            drive.Stop();
        }
        folder.reset();
    }

    // The wizard's stage, hosted and loaded.
    CGuideMotorSel& OpenStage() {
        host = std::make_unique<HostWindow>();
        host->Create(nullptr);
        stage = std::make_unique<CGuideMotorSel>();
        host->pages.Create(*stage, QRect(0, 0, 600, 480));
        host->show();
        host->pages.LoadAndShow(*stage);
        return *stage;
    }

    template <typename Page> Page* OpenPage(int pageId) {
        RegisterTarnwellPages();
        if (!window) {
            // The main window starts with the link in its offline use mode.
            window = testutil::ShowMainWindow();
            g_MultiConnect.m_pLink->SetCurrentUseMode(USE_MODE_ONLINE);
        }
        window->OpenPage(pageId);
        return dynamic_cast<Page*>(window->FindPage(pageId));
    }

    int Value(int group, int number) const { return main->Parameter(Index(group, number)).value; }
    void SetValue(int group, int number, int value) {
        sim::ParameterPlanes p = main->Parameter(Index(group, number));
        p.value = value;
        main->SetParameter(Index(group, number), p);
    }
    std::vector<testutil::ShownBox>& Boxes() { return folder->boxes; }

    std::unique_ptr<testutil::ProgramFolder> folder;
    sim::DriveSim drive;
    std::unique_ptr<MainDrive> main;
    std::unique_ptr<HostWindow> host;
    std::unique_ptr<CGuideMotorSel> stage;
    std::unique_ptr<CVrmPrjDlg> window;
};

// ---- The shipped database ----

TEST_F(MotorPages, ShippedMotorRowsAndTextsInBothLanguages) {
    for (int language : kLanguages) {
        SCOPED_TRACE(language);
        Start(language);
        for (int id : {39000, 39001, 39005, 39010, 43500, 44200, 44201, 44202, 44400, 44401,
                       44402, 97106, 60015, 60520, 60702, 60705, 60706, 60707, 60708, 60709,
                       60710, 60712, 60713, 60714, 60715, 60716, 60718, 60723})
            EXPECT_FALSE(GetLangText(id).empty()) << id;
        // The first item of the motor list is no motor.
        EXPECT_EQ(GetLangText(43500).find(':'), std::string::npos);

        // Every row: NUM "0x" and two upper-case digits, the encoder selection in decimal, the rated
        // values real numbers; the simulated drive's motor is one of them.
        const std::vector<std::string> items = ReadMotorList(nullptr);
        EXPECT_GE(items.size(), 10u);
        for (const std::string& item : items) {
            const MotorItem m = SplitMotorItem(item);
            ASSERT_EQ(m.num.size(), 4u) << item;
            EXPECT_EQ(m.num.substr(0, 2), "0x") << item;
            EXPECT_EQ(m.num.find_first_not_of("0123456789ABCDEF", 2), std::string::npos) << item;
            const MotorRatings r = ReadMotorRatings(nullptr, m.num, m.model);
            ASSERT_TRUE(r.found) << item;
            EXPECT_EQ(r.encoderResolution.find_first_not_of("0123456789"), std::string::npos) << item;
            EXPECT_NE(r.ratedPower.find(".000000"), std::string::npos) << item;
        }
        const sim::MotorSettings motor;
        EXPECT_EQ(FindMotorModel(nullptr, motor.motorNumber, motor.encoderSelection), "QSM80-0750-30-M17");
        const sim::MotorSettings unknown = sim::MotorSettings::Unknown();
        EXPECT_EQ(FindMotorModel(nullptr, unknown.motorNumber, unknown.encoderSelection), std::nullopt);
        EXPECT_TRUE(Boxes().empty());
    }
}

// ---- The wizard's motor stage ----

TEST_F(MotorPages, StageWithAKnownMotorDisablesTheListAndWritesBackWhatItRead) {
    for (int language : kLanguages) {
        SCOPED_TRACE(language);
        // 0x113 is found by its low byte; the drive keeps the number it had.
        Start(language, [](MainDrive& m) {
            sim::MotorSettings motor;
            motor.motorNumber = 0x113;
            m.SetMotor(motor);
        });
        CGuideMotorSel& s = OpenStage();
        auto* list = s.Item<QComboBox>(CGuideMotorSel::IDC_MOTOR_LIST);
        EXPECT_EQ(list->itemText(0).toStdString(), GetLangText(43500));
        EXPECT_EQ(list->currentText().toStdString(), "0x13:QSM80-0750-30-M17");
        EXPECT_FALSE(list->isEnabled());
        const std::pair<int, const char*> shown[] = {{CGuideMotorSel::IDC_RATED_POWER, "750"},
                                                     {CGuideMotorSel::IDC_RATED_CURRENT, "480"},
                                                     {CGuideMotorSel::IDC_RATED_SPEED, "3000"},
                                                     {CGuideMotorSel::IDC_ROTOR_INERTIA, "120"},
                                                     {CGuideMotorSel::IDC_ENCODER_SELECTION, "2"}};
        for (const auto& [id, text] : shown) {
            EXPECT_EQ(Text(s, id), text) << id;
            EXPECT_FALSE(Enabled(s, id)) << id;
        }
        EXPECT_EQ(Text(s, 1307), GetLangText(60715));
        const FieldWriteResult result = host->pages.WriteLoaded();
        EXPECT_EQ(result.written, 5);
        EXPECT_TRUE(result.AllWritten());
        EXPECT_EQ(Value(7, 15), 0x113);
        EXPECT_EQ(Value(7, 14), 750);
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(MotorPages, StageWithAnUnknownMotorWritesNoMotorNumberUntilOneIsPicked) {
    for (int language : kLanguages) {
        SCOPED_TRACE(language);
        Start(language, [](MainDrive& m) { m.SetMotor(sim::MotorSettings::Unknown()); });
        CGuideMotorSel& s = OpenStage();
        auto* list = s.Item<QComboBox>(CGuideMotorSel::IDC_MOTOR_LIST);
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_TRUE(list->isEnabled());
        EXPECT_EQ(Text(s, CGuideMotorSel::IDC_RATED_POWER), "200");

        // Moving on with item 0: the rated values go back as read, no motor number is written
        // (the drive's number changed meanwhile and stays so).
        SetValue(7, 15, 0x55);
        EXPECT_EQ(host->pages.WriteLoaded().written, 4);
        EXPECT_EQ(Value(7, 15), 0x55);

        // Picking a motor shows its row (real numbers with their decimals); moving on writes its
        // number and the integer parts, never the encoder selection.
        Pick(s, CGuideMotorSel::IDC_MOTOR_LIST,
             ItemOf(s, CGuideMotorSel::IDC_MOTOR_LIST, "0x05:QSM80-0750-30-I25"));
        EXPECT_EQ(Text(s, CGuideMotorSel::IDC_RATED_POWER), "750.000000");
        EXPECT_EQ(Text(s, CGuideMotorSel::IDC_ROTOR_INERTIA), "120.000000");
        EXPECT_EQ(Text(s, CGuideMotorSel::IDC_ENCODER_SELECTION), "0");
        EXPECT_FALSE(Enabled(s, CGuideMotorSel::IDC_RATED_POWER));
        SetValue(7, 16, 3);
        EXPECT_TRUE(host->pages.WriteLoaded().AllWritten());
        EXPECT_EQ(Value(7, 15), 0x05);
        EXPECT_EQ(Value(7, 14), 750);
        EXPECT_EQ(Value(7, 12), 480);
        EXPECT_EQ(Value(7, 10), 3000);
        EXPECT_EQ(Value(7, 13), 120);
        EXPECT_EQ(Value(7, 16), 3);

        // Back to item 0: the values shown stay and are written, the motor number is not.
        Pick(s, CGuideMotorSel::IDC_MOTOR_LIST, 0);
        SetValue(7, 15, 0x66);
        SetValue(7, 14, 1);
        host->pages.WriteLoaded();
        EXPECT_EQ(Value(7, 15), 0x66);
        EXPECT_EQ(Value(7, 14), 750);
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(MotorPages, StageAfterFailedReadsWritesNothingItDidNotReadOrChoose) {
    // Pr7.15 does not read: looked up as 0xFF, item 0; Pr7.14 shows -1.
    Start(LANGUAGE_ENGLISH, [](MainDrive& m) {
        m.FailRegister(PARAM_ADDRESS_RULE(7, 15), MainDrive::Access::Read, Refusal::Exception);
        m.FailRegister(PARAM_ADDRESS_RULE(7, 14), MainDrive::Access::Read, Refusal::Exception);
    });
    CGuideMotorSel& s = OpenStage();
    EXPECT_EQ(s.Item<QComboBox>(CGuideMotorSel::IDC_MOTOR_LIST)->currentIndex(), 0);
    EXPECT_TRUE(Enabled(s, CGuideMotorSel::IDC_MOTOR_LIST));
    EXPECT_EQ(Text(s, CGuideMotorSel::IDC_RATED_POWER), "-1");
    SetValue(7, 14, 77);
    const FieldWriteResult result = host->pages.WriteLoaded();
    EXPECT_EQ(result.unread, 1);
    EXPECT_EQ(result.written, 3);
    EXPECT_EQ(Value(7, 14), 77);
    EXPECT_EQ(Value(7, 15), 0x13);
}

TEST_F(MotorPages, StageBeforeItsFirstLoadWritesNothing) {
    Start(LANGUAGE_CHINESE);
    host = std::make_unique<HostWindow>();
    host->Create(nullptr);
    stage = std::make_unique<CGuideMotorSel>();
    host->pages.Create(*stage, QRect(0, 0, 600, 480));
    SetValue(7, 14, 5);
    EXPECT_EQ(host->pages.WriteLoaded().written, 0);
    EXPECT_EQ(Value(7, 14), 5);
}

// ---- Values supplied by the database and typed by the user ----

TEST_F(MotorPages, ChosenTextsSendTheirLeadingIntegerTypedTextsOnlyWholeNumbers) {
    Start(LANGUAGE_ENGLISH);
    CGuideMotorSel& s = OpenStage();
    struct Case {
        const char* text;
        std::optional<int> chosen; // sent when the database supplies the text
        std::optional<int> typed;  // sent when the user types it
    } cases[] = {
        {"750.000000", 750, std::nullopt},
        {" -12", -12, -12},
        {"12abc", 12, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"99999999999", INT_MAX, std::nullopt},
        {"-99999999999", INT_MIN, std::nullopt},
    };
    // The stage's edits stand for the fields of every motor and encoder page.
    CPageFields fields(s);
    const int id = CGuideMotorSel::IDC_RATED_POWER;
    fields.AddEdit(id, PARAM_ADDRESS_RULE(7, 14));
    // What is sent, not what the drive's limits let through: the parameter takes any 32-bit value.
    sim::ParameterPlanes open = main->Parameter(Index(7, 14));
    open.minimum = INT_MIN;
    open.maximum = INT_MAX;
    main->SetParameter(Index(7, 14), open);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (bool chosen : {true, false}) {
            SetValue(7, 14, 1);
            fields.Load(id);
            SetValue(7, 14, 2);
            if (chosen)
                fields.ShowChosen(id, c.text);
            else
                Type(s, id, c.text);
            EXPECT_EQ(Text(s, id), c.text);
            const FieldWriteResult result = fields.Write(id);
            const std::optional<int> sent = chosen ? c.chosen : c.typed;
            EXPECT_EQ(Value(7, 14), sent.value_or(2)) << (chosen ? "chosen" : "typed");
            EXPECT_EQ(result.invalid, sent ? 0 : 1);
        }
    }
}

// ---- The motor settings page ----

TEST_F(MotorPages, MotorPageShowsTheDrivesMotorAndOkWritesBackThenOffersTheSave) {
    for (int language : kLanguages) {
        SCOPED_TRACE(language);
        Start(language);
        auto* page = OpenPage<CMotorSetting>(CMotorSetting::kPageId);
        ASSERT_NE(page, nullptr);
        SvMotorSetting& m = page->m_MotorPage;
        EXPECT_EQ(page->windowTitle().toStdString(), GetLangText(44200));
        EXPECT_EQ(Text(*page, CMotorSetting::IDC_OK_BUTTON), GetLangText(39010));
        EXPECT_TRUE(m.isVisible());
        EXPECT_FALSE(page->m_AnglePage.isVisible());
        EXPECT_EQ(m.Item<QComboBox>(SvMotorSetting::IDC_MOTOR_LIST)->currentText().toStdString(),
                  "0x13:QSM80-0750-30-M17");
        const std::pair<int, const char*> shown[] = {
            {SvMotorSetting::IDC_POLE_PAIRS, "5"},       {SvMotorSetting::IDC_RESISTANCE, "120"},
            {SvMotorSetting::IDC_INDUCTANCE, "450"},     {SvMotorSetting::IDC_BACK_EMF, "350"},
            {SvMotorSetting::IDC_TORQUE_CONSTANT, "56"}, {SvMotorSetting::IDC_RATED_POWER, "750"},
            {SvMotorSetting::IDC_ROTOR_INERTIA, "120"},  {SvMotorSetting::IDC_RATED_CURRENT, "480"},
            {SvMotorSetting::IDC_RATED_SPEED, "3000"}};
        for (const auto& [id, text] : shown) {
            EXPECT_EQ(Text(m, id), text) << id;
            EXPECT_FALSE(Enabled(m, id)) << id;
        }
        EXPECT_EQ(Text(page->m_AnglePage, CCoderMotorAngle::IDC_ENCODER_RESOLUTION), "131072");
        EXPECT_EQ(Text(page->m_AnglePage, CCoderMotorAngle::IDC_INDEX_ANGLE), "1800");

        // OK while the angle page was never shown writes what it loaded; then the save offer.
        Type(page->m_AnglePage, CCoderMotorAngle::IDC_ROTOR_ANGLE, "15");
        page->Item<QPushButton>(CMotorSetting::IDC_OK_BUTTON)->click();
        EXPECT_EQ(Value(7, 2), 15);
        EXPECT_EQ(Value(7, 18), 1800);
        EXPECT_EQ(Value(7, 5), 5);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].caption, GetLangText(39160));
    }
}

TEST_F(MotorPages, MotorPageItemZeroEnablesTheEditsAndOkLeavesTheMotorNumber) {
    Start(LANGUAGE_CHINESE);
    auto* page = OpenPage<CMotorSetting>(CMotorSetting::kPageId);
    ASSERT_NE(page, nullptr);
    SvMotorSetting& m = page->m_MotorPage;
    Pick(m, SvMotorSetting::IDC_MOTOR_LIST, 0);
    for (int id : SvMotorSetting::ValueEdits())
        EXPECT_TRUE(Enabled(m, id)) << id;
    Type(m, SvMotorSetting::IDC_POLE_PAIRS, "4");
    Type(m, SvMotorSetting::IDC_RATED_POWER, " 400");
    SetValue(7, 15, 0x21);
    page->OnOK();
    EXPECT_EQ(Value(7, 5), 4);
    EXPECT_EQ(Value(7, 14), 400);
    EXPECT_EQ(Value(7, 12), 480);
    EXPECT_EQ(Value(7, 15), 0x21);
    EXPECT_EQ(Value(7, 16), 2);

    // Another motor replaces the four rated values only and disables the edits again.
    Pick(m, SvMotorSetting::IDC_MOTOR_LIST,
         ItemOf(m, SvMotorSetting::IDC_MOTOR_LIST, "0x14:QSM110-1500-30-M17"));
    EXPECT_FALSE(Enabled(m, SvMotorSetting::IDC_POLE_PAIRS));
    EXPECT_EQ(Text(m, SvMotorSetting::IDC_RATED_POWER), "1500.000000");
    EXPECT_EQ(Text(m, SvMotorSetting::IDC_POLE_PAIRS), "4");
    page->OnOK();
    EXPECT_EQ(Value(7, 14), 1500);
    EXPECT_EQ(Value(7, 12), 600);
    EXPECT_EQ(Value(7, 13), 320);
    EXPECT_EQ(Value(7, 10), 3000);
    EXPECT_EQ(Value(7, 5), 4);
    EXPECT_EQ(Value(7, 15), 0x21);
    EXPECT_EQ(Boxes().size(), 2u); // two save offers
}

TEST_F(MotorPages, MotorPageSwitchDiscardsTypedValuesAndReopeningKeepsThePage) {
    Start(LANGUAGE_ENGLISH);
    auto* page = OpenPage<CMotorSetting>(CMotorSetting::kPageId);
    ASSERT_NE(page, nullptr);
    SvMotorSetting& m = page->m_MotorPage;
    Pick(m, SvMotorSetting::IDC_MOTOR_LIST, 0);
    Type(m, SvMotorSetting::IDC_RATED_SPEED, "2500");
    // Bringing the open page back does not read it again.
    window->OpenPage(CMotorSetting::kPageId);
    EXPECT_EQ(window->FindPage(CMotorSetting::kPageId), page);
    EXPECT_EQ(Text(m, SvMotorSetting::IDC_RATED_SPEED), "2500");

    page->Item<QPushButton>(CMotorSetting::IDC_SHOW_ANGLE)->click();
    EXPECT_TRUE(page->m_AnglePage.isVisible());
    SetValue(7, 10, 2800);
    page->Item<QPushButton>(CMotorSetting::IDC_SHOW_MOTOR)->click();
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(Text(m, SvMotorSetting::IDC_RATED_SPEED), "2800");
    EXPECT_TRUE(Enabled(m, SvMotorSetting::IDC_RATED_SPEED)); // a reload leaves the edits as they were
    page->OnOK();
    EXPECT_EQ(Value(7, 10), 2800);
}

TEST_F(MotorPages, MotorPageWarnsInsteadOfOfferingTheSaveWhenAValueIsNotWritten) {
    Start(LANGUAGE_ENGLISH, [](MainDrive& m) {
        m.FailRegister(PARAM_ADDRESS_RULE(7, 6), MainDrive::Access::Read, Refusal::Exception);
    });
    auto* page = OpenPage<CMotorSetting>(CMotorSetting::kPageId);
    ASSERT_NE(page, nullptr);
    SvMotorSetting& m = page->m_MotorPage;
    // A failed read shows -1 and is never written back.
    EXPECT_EQ(Text(m, SvMotorSetting::IDC_RESISTANCE), "-1");
    SetValue(7, 6, 99);
    page->OnOK();
    EXPECT_EQ(Value(7, 6), 99);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, GetLangText(39160));

    // A typed text that is no number, and a write the drive refuses: the warning, no save offer.
    Pick(m, SvMotorSetting::IDC_MOTOR_LIST, 0);
    Type(m, SvMotorSetting::IDC_POLE_PAIRS, "4x");
    main->FailRegister(PARAM_ADDRESS_RULE(7, 23), MainDrive::Access::Write, Refusal::Exception);
    Boxes().clear();
    page->OnOK();
    EXPECT_EQ(Value(7, 5), 5);
    ASSERT_EQ(Boxes().size(), 1u);
    // The entry that is no number comes first; the value the drive refused is named as well.
    EXPECT_EQ(Boxes()[0].text,
              ConfirmWarningText({39141, 0, {PARAM_ADDRESS_RULE(7, 5)}, {}, {PARAM_ADDRESS_RULE(7, 23)}}));
    EXPECT_EQ(Boxes()[0].caption, GetLangText(39128));
    EXPECT_EQ(Boxes()[0].type & MB_ICONWARNING, static_cast<UINT>(MB_ICONWARNING));
}

TEST_F(MotorPages, MotorPageClosedWhileADatabaseBoxIsOpenGoesOnlyOnceTheBoxIsAnswered) {
    Start(LANGUAGE_ENGLISH);
    auto* page = OpenPage<CMotorSetting>(CMotorSetting::kPageId);
    ASSERT_NE(page, nullptr);
    // The motor table is gone by the time a motor is picked.
    const std::string broken = folder->dir / "broken.db";
    std::filesystem::copy_file(std::filesystem::path(QV_TARNWELL_DIR) / "DATA.db", broken);
    testutil::MakeDatabase(broken, "DROP TABLE MotorTable_EN;");
    g_Ado.CloseConnection();
    ASSERT_TRUE(g_Ado.OpenConnection(broken));
    QPointer<CMotorSetting> alive(page);
    int shown = 0;
    const platform::MessageBoxHandler previous =
        platform::SetMessageBoxHandler([&](HWND, const std::string&, const std::string&, UINT, LANGID) {
            ++shown;
            PostMessage(page->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
            testutil::Pump();
            EXPECT_FALSE(alive.isNull()); // the page outlives the box that it owns
            return IDOK;
        });
    SvMotorSetting& m = page->m_MotorPage;
    Pick(m, SvMotorSetting::IDC_MOTOR_LIST,
         ItemOf(m, SvMotorSetting::IDC_MOTOR_LIST, "0x05:QSM80-0750-30-I25"));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(testutil::WaitFor([&] { return !window->HasPage(CMotorSetting::kPageId); }, 1000));
    platform::SetMessageBoxHandler(previous);
}

// ---- The encoder window ----

TEST_F(MotorPages, EncoderWindowKeepsItsTwoEncoderSelectionsInStep) {
    for (int language : kLanguages) {
        SCOPED_TRACE(language);
        Start(language);
        auto* page = OpenPage<CCoderSetting>(CCoderSetting::kPageId);
        ASSERT_NE(page, nullptr);
        CCoderAbsVal& abs = page->m_AbsPage;
        CCoderMotorAngle& angle = page->m_AnglePage;
        EXPECT_EQ(page->windowTitle().toStdString(), GetLangText(44400));
        EXPECT_EQ(Text(*page, CCoderSetting::IDC_OK_BUTTON), "确定");
        EXPECT_TRUE(abs.isVisible());
        EXPECT_EQ(Text(abs, CCoderAbsVal::IDC_ENCODER_SELECTION), "2");
        EXPECT_EQ(Text(abs, CCoderAbsVal::IDC_ABSOLUTE_SETTING), "1");
        EXPECT_EQ(Text(abs, CCoderAbsVal::IDC_POSITION_UNIT), "0");
        EXPECT_EQ(Text(abs, 1474), GetLangText(60015));

        // Typed into the absolute page's field: the angle page shows it, OK leaves it in the drive.
        Type(abs, CCoderAbsVal::IDC_ENCODER_SELECTION, "3");
        EXPECT_EQ(Text(angle, CCoderMotorAngle::IDC_ENCODER_SELECTION), "3");
        page->Item<QPushButton>(CCoderSetting::IDC_OK_BUTTON)->click();
        EXPECT_EQ(Value(7, 16), 3);
        // And the other way round.
        Type(angle, CCoderMotorAngle::IDC_ENCODER_SELECTION, "4");
        EXPECT_EQ(Text(abs, CCoderAbsVal::IDC_ENCODER_SELECTION), "4");
        page->OnOK();
        EXPECT_EQ(Value(7, 16), 4);
        EXPECT_TRUE(Boxes().empty()); // no save offer

        // A page that reads again shows the drive's value in both fields; typed values are lost.
        Type(abs, CCoderAbsVal::IDC_ENCODER_SELECTION, "1");
        Type(abs, CCoderAbsVal::IDC_POSITION_UNIT, "1");
        page->Item<QPushButton>(CCoderSetting::IDC_SHOW_ANGLE)->click();
        EXPECT_TRUE(angle.isVisible());
        EXPECT_EQ(Text(abs, CCoderAbsVal::IDC_ENCODER_SELECTION), "4");
        EXPECT_EQ(Text(angle, CCoderMotorAngle::IDC_ENCODER_SELECTION), "4");
        page->Item<QPushButton>(CCoderSetting::IDC_SHOW_ABSOLUTE)->click();
        EXPECT_EQ(Text(abs, CCoderAbsVal::IDC_POSITION_UNIT), "0");
        page->OnOK();
        EXPECT_EQ(Value(7, 16), 4);
        EXPECT_EQ(Value(5, 20), 0);
    }
}

// The window's first read (the absolute page's encoder selection) fails, the angle page's succeeds:
// both fields show what the drive reported.
TEST_F(MotorPages, EncoderWindowOpensWithTheEncoderSelectionItReadInBothFields) {
    Start(LANGUAGE_ENGLISH);
    drive.InjectFault(sim::Fault::NoAnswer, 3); // every attempt of the first read
    auto* page = OpenPage<CCoderSetting>(CCoderSetting::kPageId);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Text(page->m_AbsPage, CCoderAbsVal::IDC_ENCODER_SELECTION), "2");
    EXPECT_EQ(Text(page->m_AnglePage, CCoderMotorAngle::IDC_ENCODER_SELECTION), "2");
    page->OnOK();
    EXPECT_EQ(Value(7, 16), 2);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MotorPages, EncoderWindowReportsAValueItCouldNotWrite) {
    Start(LANGUAGE_ENGLISH, [](MainDrive& m) {
        m.FailRegister(PARAM_ADDRESS_RULE(0, 15), MainDrive::Access::Read, Refusal::Exception);
    });
    auto* page = OpenPage<CCoderSetting>(CCoderSetting::kPageId);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Text(page->m_AbsPage, CCoderAbsVal::IDC_ABSOLUTE_SETTING), "-1");
    SetValue(0, 15, 7);
    page->OnOK();
    EXPECT_EQ(Value(0, 15), 7);
    EXPECT_TRUE(Boxes().empty());

    main->FailRegister(PARAM_ADDRESS_RULE(5, 20), MainDrive::Access::Write, Refusal::NoAnswer);
    page->OnOK();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, ConfirmWarningText({97106, 0, {}, {PARAM_ADDRESS_RULE(5, 20)}, {}}));
    EXPECT_EQ(Boxes()[0].caption, GetLangText(44400));
}

} // namespace
