// The main window's commands that open no page: saving the drive's parameters, the language
// change with its restart, the two utilities, the platform-information box and the parameter
// document.
#include "ProgramFolder.h"
#include "app/MainWindow.h"
#include "app/PlatformInfo.h"
#include "app/widgets/MenuDef.h"
#include "app/widgets/MenuIds.h"
#include "common/EventLoop.h"
#include "core/ArbiterFixture.h"
#include "core/DriveRegisters.h"
#include "core/DriveState.h"
#include "core/MultiConnect.h"
#include "core/TextFormat.h"
#include "link/ModbusFrame.h"
#include "platform/Profile.h"
#include "platform/Shell.h"
#include "sim/MainDrive.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>

namespace {

using testutil::Pump;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A page that counts the requests to close it.
class CountingPage : public CMyDialogEx {
public:
    // The id is passed straight through, so a test can register the class under whichever page id
    // it wants to watch.
    explicit CountingPage(int id) : CMyDialogEx(id, 200, 120) {}
    // Counts before handing on to the base class, so the request is recorded whatever the base
    // then does, and the page still closes as a plain page would.
    void OnClose() override {
        ++closeRequests;
        CMyDialogEx::OnClose();
    }
    // Static because the pages are made by the registered factory and the test holds no pointer to
    // them. The count outlives a page, so each run has to set it back to 0 first.
    static int closeRequests;
};
int CountingPage::closeRequests = 0;

// Runs `command`, which opens a modal box; `inspect` sees the box once it is shown, then the box
// is ended with its OK button. A box that never shows fails the test instead of blocking it.
void WithModalBox(const std::function<void()>& command, const std::function<void(CPlatformInfo&)>& inspect) {
    // The timer callbacks hold this by reference. That is sound because `command` blocks until the
    // box has ended, so the locals here outlive the callbacks.
    bool seen = false;
    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, [&] {
        // The cast gives null both when no modal widget is up and when another kind of box is. In
        // either case `seen` stays false, and the box is left for the rescue timer.
        auto* box = dynamic_cast<CPlatformInfo*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        inspect(*box);
        // The click comes after `inspect` because it ends the box; the reference must not be kept
        // beyond `inspect`.
        QTest::mouseClick(box->GetDlgItem(platform::gui::IDC_OK), Qt::LeftButton);
    });
    // After 5 s whatever modal widget is still up gets closed, so `command` can return and the
    // check of `seen` reports the failure. When the box ended in time, this timer is destroyed
    // with the function and does not fire.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    // Both timers must be started before `command`, which returns only once the box has ended. A
    // delay of 0 fires as soon as an event loop runs, which is the box's own loop.
    look.start(0);
    rescue.start(5000);
    command();
    EXPECT_TRUE(seen);
}

// Gives each test a fresh program folder and a main window working in it. Starting programs and
// opening documents go to handlers that only record the path and answer with a flag, so a test can
// read what was asked for and play a system that refuses.
class MainCommands : public testing::Test {
protected:
    void SetUp() override { Start(LANGUAGE_ENGLISH); }
    // The window goes before the folder it works in. The handlers capture this fixture and are
    // held outside it, so they must be removed before it dies, and the global book path is emptied
    // so that it does not carry over into the next test.
    void TearDown() override {
        window.reset();
        platform::SetStartProgramHandler(nullptr);
        platform::SetOpenDocumentHandler(nullptr);
        g_HelpBookPath.clear();
        folder.reset();
    }

    // May be called again within a test to begin anew in another language. The old window and then
    // the old folder are released before the new folder is built; a bare assignment would
    // construct the new one while the old still existed. The recorded paths and the two answer
    // flags are not reset.
    void Start(int language) {
        window.reset();
        folder.reset();
        folder = std::make_unique<testutil::ProgramFolder>(language);
        // After the GUI layer is installed: nothing is really started or opened.
        platform::SetStartProgramHandler([this](const std::string& path) {
            // The path is recorded before the answer is given, so a refused start shows up in
            // `started` as well. The flag is read at each call, so a test can flip it without
            // installing the handler again.
            started.push_back(path);
            return startSucceeds;
        });
        platform::SetOpenDocumentHandler([this](const std::string& path) {
            opened.push_back(path);
            return openSucceeds;
        });
        window = testutil::ShowMainWindow();
        Pump();
    }

    // Reads the current folder, so a path built from it must be built again after another Start.
    std::string Dir() const { return folder->dir.Path(); }

    // Declared before the window, so that even without TearDown the members are destroyed window
    // first.
    std::unique_ptr<testutil::ProgramFolder> folder;
    std::unique_ptr<CVrmPrjDlg> window;
    std::vector<std::string> started, opened;
    bool startSucceeds = true;
    bool openSucceeds = true;
};

// ---------------------------------------------------------------------------------------------
// Saving the parameters

class SaveCommand : public MainCommands {
protected:
    // Opens the global link to the simulated drive. It needs the folder, so it can only be called
    // once SetUp has run.
    void ConnectDrive() { testutil::OpenArbiter(g_MultiConnect, folder->dir, drive, 5); }
    // The link is global and outlives the fixture, whereas the simulated drive is one of its
    // members. The link is therefore closed first, while the drive, the folder and the window
    // still exist.
    void TearDown() override {
        g_MultiConnect.m_pLink->CloseCom();
        MainCommands::TearDown();
    }

    // The order matters: `main` is built on `drive`, so it has to come after it and is destroyed
    // before it.
    sim::DriveSim drive;
    sim::MainDrive main{drive};
};

TEST_F(SaveCommand, DriveThatFinishesGetsTheSavedBoxFromMenuAndQuestionAlike) {
    ConnectDrive();
    // Long enough that the save has to wait for the drive, yet well within the wait that
    // StalledDriveEndsInTheWarningAfterTheWait measures.
    main.SetCommandDuration(300ms);
    window->OnSaveParameter();
    ASSERT_EQ(folder->boxes.size(), 1u);
    EXPECT_EQ(folder->boxes[0].text, GetLangText(40524));
    EXPECT_EQ(folder->boxes[0].caption, GetLangText(40526));
    EXPECT_EQ(folder->boxes[0].type, MB_OK);

    // The Yes of the save question posts the same command to the window.
    folder->answer = IDYES;
    // The command is only posted, so it runs in the Pump that follows. That makes three boxes:
    // index 0 from the first save, index 1 the question itself and index 2 the result of the
    // second save.
    PromptSaveParameters();
    Pump();
    ASSERT_EQ(folder->boxes.size(), 3u);
    EXPECT_EQ(folder->boxes[2].text, GetLangText(40524));
    EXPECT_EQ(folder->boxes[2].type, MB_OK);
    EXPECT_EQ(main.Commands(),
              (std::vector<std::uint16_t>{CMD_SAVE_ALL_PARAMETERS, CMD_SAVE_ALL_PARAMETERS}));
}

TEST_F(SaveCommand, StalledDriveEndsInTheWarningAfterTheWait) {
    ConnectDrive();
    main.SetCommandsNeverFinish(true);
    const auto start = std::chrono::steady_clock::now();
    window->OnSaveParameter();
    // The pause and the polling add up to 11 s; the bound of 10.5 s leaves half a second of slack.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 10500ms); // 1 s pause, then 10 s of polling
    ASSERT_EQ(folder->boxes.size(), 1u);
    EXPECT_EQ(folder->boxes[0].text, GetLangText(40525));
    EXPECT_EQ(folder->boxes[0].caption, GetLangText(40526));
    EXPECT_EQ(folder->boxes[0].type, MB_OK | MB_ICONWARNING);
    // One entry only: the command is sent once and not repeated while the progress is polled.
    EXPECT_EQ(main.Commands(), std::vector<std::uint16_t>{CMD_SAVE_ALL_PARAMETERS});
}

TEST_F(SaveCommand, ACommandTheDriveDoesNotConfirmFailsAtOnceAndThePollRuns) {
    ConnectDrive();
    // This first save succeeds at once and leaves a finished progress value in the drive. A later
    // save whose command fails must not take that old value for its own success, which is what the
    // cases below check.
    main.SetCommandDuration(0ms);
    window->OnSaveParameter(); // the progress register shows 100 from here on
    ASSERT_EQ(folder->boxes.size(), 1u);
    EXPECT_EQ(folder->boxes[0].text, GetLangText(40524));
    // Set here so that the check after each case has a timer to find: a failed save must leave the
    // status poll running too.
    window->SetTimer(TIMER_STATUS_POLL, 200);

    // The order of the cases matters. The second closes the link and nothing reopens it, so it has
    // to be last.
    const struct {
        const char* name;
        std::function<void()> prepare;
    } cases[] = {
        {"command unanswered",
         [&] {
             // In a Modbus request byte 1 is the function code and bytes 2 and 3 are the register
             // address, high byte first: an address of 0x1234 would appear as 0x12, 0x34. The size
             // check keeps the indexing within short frames. Only a write to the command register
             // is left unanswered.
             drive.SetRequestObserver([&](const qvcom::Bytes& request) {
                 if (request.size() > 3 && request[1] == qvcom::FC_WRITE_REGISTER &&
                     request[2] == (REG_COMMAND >> 8) && request[3] == (REG_COMMAND & 0xFF))
                     drive.InjectFault(sim::Fault::NoAnswer);
             });
         }},
        {"no link", [] { g_MultiConnect.m_pLink->CloseCom(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        folder->boxes.clear();
        const auto start = std::chrono::steady_clock::now();
        window->OnSaveParameter();
        // Far below the 11 s a stalled drive costs, so passing shows that the polling was never
        // entered.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2000ms);
        ASSERT_EQ(folder->boxes.size(), 1u);
        EXPECT_EQ(folder->boxes[0].text, GetLangText(40525));
        EXPECT_EQ(folder->boxes[0].type, MB_OK | MB_ICONWARNING);
        EXPECT_TRUE(window->HasTimer(TIMER_STATUS_POLL)); // rested during the command only
    }
}

// ---------------------------------------------------------------------------------------------
// Language change

TEST_F(MainCommands, LanguageQuestionNoLeavesEverythingAsItWas) {
    const std::string settings = platform::GetSettingsFilePath();
    folder->answer = IDNO;
    // The language already in use is included, because the question is asked for it as well.
    for (auto [language, name] : {std::pair{LANGUAGE_CHINESE, "CHINESE"}, {LANGUAGE_ENGLISH, "ENGLISH"}}) {
        folder->boxes.clear();
        window->ChangeLanguage(language);
        Pump();
        ASSERT_EQ(folder->boxes.size(), 1u);
        EXPECT_EQ(folder->boxes[0].text, std::string("Change language to ") + name);
        EXPECT_EQ(folder->boxes[0].caption, "Change Language");
        EXPECT_EQ(folder->boxes[0].type, MB_YESNO);
    }
    // The default of -1 makes a missing entry fail the comparison instead of passing for a
    // language.
    EXPECT_EQ(platform::GetProfileInt("Language", "LangCode", -1, settings), LANGUAGE_ENGLISH);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainCommands, LanguageQuestionYesSavesRestartsAndEndsTheRunWithoutClosingPages) {
    // On Linux this link names the running executable. Here that is the test binary, so a restart
    // is expected to ask for exactly this path.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string settings = platform::GetSettingsFilePath();
    // The registration is global, so the end of the test replaces it with a factory that yields no
    // page.
    RegisterPageClass(185, [] { return new CountingPage(185); });
    folder->answer = IDYES;
    window.reset(); // the run's window is modal here, as in the program

    // Choosing the language in use restarts all the same; a failed start ends the run too.
    const struct {
        int language;
        bool startSucceeds;
    } cases[] = {{LANGUAGE_CHINESE, true}, {LANGUAGE_ENGLISH, true}, {LANGUAGE_CHINESE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Puts every case on the same stored value rather than on what the case before it saved.
        ASSERT_TRUE(platform::WriteProfileString("Language", "LangCode", "0", settings));
        started.clear();
        startSucceeds = c.startSucceeds;
        CountingPage::closeRequests = 0;
        CVrmPrjDlg run;
        bool pageWasOpen = false;
        // Queued before DoModal, so it runs inside the modal loop, where the language change has a
        // running window to end. With `run` as context object the call is dropped if the window is
        // gone.
        QTimer::singleShot(0, &run, [&] {
            run.OpenPage(185);
            pageWasOpen = run.HasPage(185);
            run.ChangeLanguage(c.language);
        });
        // A result of -1 differs from the expected IDCANCEL, so a window that stays open becomes a
        // failed check after 5 s instead of a hang.
        QTimer::singleShot(5000, &run, [&] { run.done(-1); }); // the run did not end
        EXPECT_EQ(run.DoModal(), IDCANCEL);
        EXPECT_TRUE(pageWasOpen);
        // The page is still held after the loop has ended, and the count of 0 shows that it was
        // not even asked to close.
        EXPECT_TRUE(run.HasPage(185));
        EXPECT_EQ(CountingPage::closeRequests, 0);
        EXPECT_EQ(platform::GetProfileInt("Language", "LangCode", -1, settings), c.language);
        // Holds for the refused start too, since the handler records the path before it answers.
        EXPECT_EQ(started, std::vector<std::string>{self});
    }
    RegisterPageClass(185, [] { return nullptr; });
}

// ---------------------------------------------------------------------------------------------
// Utilities

TEST_F(MainCommands, UtilitiesStartFromTheToolsFolderOrSayWhyNot) {
    // The two commands differ only in the tool they name, so pointers to the member functions let
    // both go through the same steps.
    const struct {
        const char* name;
        void (CVrmPrjDlg::*command)();
    } tools[] = {{"Kerrit", &CVrmPrjDlg::OnSerialPortTool}, {"Vantel", &CVrmPrjDlg::OnUsbUtility}};
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.name);
        const std::string path = Dir() + "/Tools/" + tool.name;
        fs::remove_all(path);

        // Missing, or a folder of that name: nothing started, a warning naming the path.
        for (bool folderInstead : {false, true}) {
            // The first pass leaves nothing at the path and the second puts a directory there,
            // which shows that mere existence does not count as a tool.
            if (folderInstead)
                fs::create_directories(path);
            started.clear();
            folder->boxes.clear();
            (window.get()->*tool.command)();
            EXPECT_TRUE(started.empty());
            ASSERT_EQ(folder->boxes.size(), 1u);
            EXPECT_EQ(folder->boxes[0].text, "Tool not found: " + path);
            EXPECT_EQ(folder->boxes[0].caption, "");
            EXPECT_EQ(folder->boxes[0].type, MB_OK | MB_ICONWARNING);
            // Clears the directory away; otherwise the file written after the loop could not take
            // its name.
            fs::remove_all(path);
        }

        // Present: started, without a word.
        testutil::WriteBytes(path, "#!/bin/sh\n");
        fs::permissions(path, fs::perms::owner_all);
        started.clear();
        folder->boxes.clear();
        (window.get()->*tool.command)();
        EXPECT_EQ(started, std::vector<std::string>{path});
        EXPECT_TRUE(folder->boxes.empty());

        // Present but refused by the system.
        startSucceeds = false;
        (window.get()->*tool.command)();
        startSucceeds = true;
        // The boxes were last cleared before the successful start, which added none, so this
        // single box belongs to the refused start.
        ASSERT_EQ(folder->boxes.size(), 1u);
        EXPECT_EQ(folder->boxes[0].text, "Tool could not be started: " + path);
        EXPECT_EQ(folder->boxes[0].type, MB_OK | MB_ICONWARNING);
    }
}

// The utilities' warnings are in the user's language.
TEST_F(MainCommands, UtilityWarningsAreInTheUsersLanguage) {
    const struct {
        int language;
        const char* missing;
        const char* notStarted;
    } cases[] = {{LANGUAGE_CHINESE, "找不到工具：", "无法启动工具："},
                 {LANGUAGE_ENGLISH, "Tool not found: ", "Tool could not be started: "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Brings a new folder with an empty list of boxes, which is why the path is built only
        // after it and why exactly two boxes are expected below.
        Start(c.language);
        const std::string path = Dir() + "/Tools/Kerrit";
        fs::remove_all(path);
        window->OnSerialPortTool();
        // The file now exists, so the second call gets past the search and fails at the start
        // itself. Box 0 is thus the missing tool and box 1 the refused one.
        testutil::WriteBytes(path, "#!/bin/sh\n");
        startSucceeds = false;
        window->OnSerialPortTool();
        startSucceeds = true;
        ASSERT_EQ(folder->boxes.size(), 2u);
        EXPECT_EQ(folder->boxes[0].text, c.missing + path);
        EXPECT_EQ(folder->boxes[1].text, c.notStarted + path);
    }
}

// ---------------------------------------------------------------------------------------------
// Platform information

TEST_F(MainCommands, PlatformInfoShowsTheFullVersionAndTheLogoInBothLanguages) {
    for (int language : {LANGUAGE_CHINESE, LANGUAGE_ENGLISH}) {
        SCOPED_TRACE(language);
        Start(language);
        const QImage logo(QString::fromStdString(GetPicDir() + "/SoftLogo.jpg"));
        // Without a loaded picture the pixel comparison in the box would have nothing to compare
        // with.
        ASSERT_FALSE(logo.isNull());
        WithModalBox([&] { window->OnPlatformInfo(); },
                     [&](CPlatformInfo& box) {
                         EXPECT_EQ(box.windowTitle().toStdString(), GetLangText(40404));
                         EXPECT_EQ(box.GetDlgItemText(platform::gui::IDC_OK), GetLangText(39010));
                         EXPECT_EQ(box.GetDlgItemText(CPlatformInfo::IDC_PRODUCT_NAME),
                                   "Tarnwell  Ver1.0.0.1");
                         EXPECT_FALSE(box.GetDlgItemText(CPlatformInfo::IDC_PRODUCT_LINE).empty());

                         // The logo sits at the client origin, drawn in its own size.
                         const QImage shot = box.grab().toImage();
                         // Sample points outside the grabbed box are skipped, so the comparisons
                         // are counted to keep the loop from passing on nothing. A box 300 wide
                         // and 60 high, for example, leaves 4 columns and 3 rows, just the 12
                         // required.
                         int compared = 0;
                         for (int y : {5, 30, 50, 80})
                             for (int x : {5, 40, 120, 250, 400})
                                 if (x < shot.width() && y < shot.height()) {
                                     EXPECT_EQ(shot.pixel(x, y), logo.pixel(x, y)) << x << "," << y;
                                     ++compared;
                                 }
                         EXPECT_GE(compared, 12);
                     });
        EXPECT_TRUE(folder->boxes.empty());
    }
}

// ---------------------------------------------------------------------------------------------
// Parameter document

TEST_F(MainCommands, ParameterDocumentOpensOnlyBooksInsideTheHelpFolder) {
    const std::string help = Dir() + "/Help";
    testutil::WriteBytes(help + "/Tarnwell_EN.html", "<html></html>");
    testutil::WriteBytes(Dir() + "/HelpOld/Tarnwell_EN.html", "<html></html>");
    fs::create_symlink("/etc/passwd", help + "/passwd.html");
    // This link leads from Help back up to the program folder. A path through it can return into
    // Help or end in HelpOld, so the spelling of a path alone does not tell where it ends.
    fs::create_directory_symlink(Dir(), help + "/up");
    // Resolves every link, including those in the path of the program folder itself. It throws for
    // a missing file, so it has to come after the book is written.
    const std::string book = fs::canonical(help + "/Tarnwell_EN.html").string();

    const struct {
        std::string helpBookPath;
        std::string expected;
    } cases[] = {
        {"Help/Tarnwell_EN.html", book},            // as the database names it
        {help + "/Tarnwell_EN.html", book},         // absolute
        {"Help/../Help/./Tarnwell_EN.html", book},  // a detour that ends inside
        {"Help/up/Help/Tarnwell_EN.html", book},    // through a link, still the same book
        {"", help},                                 // no drive connected yet
        {"Help/Tarnwell_CN.html", help},            // missing
        {"Help", help},                             // the folder itself is no book
        {"/etc/passwd", help},                      // outside the program
        {"../../x", help},                          // climbs out
        {"Help/../../../../etc/passwd", help},      // climbs out through Help
        {"Help/../DATA.db", help},                  // inside the program, outside Help
        {"HelpOld/Tarnwell_EN.html", help},         // a folder whose name only starts alike
        {"Help/passwd.html", help},                 // a link in Help to a file outside
        {"Help/up/HelpOld/Tarnwell_EN.html", help}, // a link in Help to a folder outside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.helpBookPath);
        opened.clear();
        g_HelpBookPath = c.helpBookPath;
        window->OnParameterDoc();
        // Exactly one opening per case: a path that is not accepted falls back to the Help folder
        // instead of being dropped.
        EXPECT_EQ(opened, std::vector<std::string>{c.expected});
    }
    EXPECT_TRUE(folder->boxes.empty());
}

// A document that cannot be shown is told with its path: a missing Help folder is not handed on,
// and a machine with no program for the file (the handler refuses it) says so.
TEST_F(MainCommands, ParameterDocumentThatCannotBeShownIsToldWithItsPath) {
    const std::string help = Dir() + "/Help";
    // The three flags say what exists on disk and whether the handler accepts. A text id of 0
    // stands for no message at all.
    const struct {
        const char* what;
        bool helpFolder, book, viewer;
        int textId;
        std::string path;
    } cases[] = {
        {"no Help folder", false, false, true, 97600, help},
        {"no program for the folder", true, false, false, 97601, help},
        {"no program for the book", true, true, false, 97601, help + "/Tarnwell_EN.html"},
        {"shown", true, true, true, 0, help + "/Tarnwell_EN.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds the folder from nothing, so the book of one case cannot satisfy the
        // next.
        fs::remove_all(help);
        if (c.helpFolder)
            fs::create_directories(help);
        if (c.book)
            testutil::WriteBytes(help + "/Tarnwell_EN.html", "<html></html>");
        g_HelpBookPath = "Help/Tarnwell_EN.html";
        openSucceeds = c.viewer;
        opened.clear();
        folder->boxes.clear();
        window->OnParameterDoc();
        // Only the path of a book is resolved through links; the folder is compared as it was
        // built.
        const std::string shown = c.book ? fs::canonical(c.path).string() : c.path;
        // A refused document is still recorded, because the handler was called. Only the missing
        // Help folder leaves the list empty.
        EXPECT_EQ(opened, c.helpFolder ? std::vector<std::string>{shown} : std::vector<std::string>{});
        if (c.textId == 0) {
            EXPECT_TRUE(folder->boxes.empty());
            continue;
        }
        ASSERT_EQ(folder->boxes.size(), 1u);
        EXPECT_EQ(folder->boxes[0].text, Format(GetLangText(c.textId), shown));
        // Checked separately, since the comparison above would also hold for a text with no place
        // for the path.
        EXPECT_NE(folder->boxes[0].text.find(shown), std::string::npos);
        EXPECT_EQ(folder->boxes[0].type, MB_OK | MB_ICONWARNING);
    }
}

// ---------------------------------------------------------------------------------------------
// The shell calls

TEST_F(MainCommands, ShellCallsGoThroughTheInstalledHandlersOnly) {
    // Puts the GUI layer's own handlers in place of the fixture's. Each setter then returns a
    // value that tests true while it removes them, which shows that a handler had been there.
    platform::gui::Install();
    EXPECT_TRUE(platform::SetStartProgramHandler(nullptr));
    EXPECT_TRUE(platform::SetOpenDocumentHandler(nullptr));
    // This program would start successfully if it were really run, so the false shows that nothing
    // is started without a handler.
    EXPECT_FALSE(platform::StartProgram("/bin/true"));
    EXPECT_FALSE(platform::OpenDocument(Dir()));
}

// ---------------------------------------------------------------------------------------------
// The menu reaches every command

TEST_F(MainCommands, MenuItemsRunTheirCommands) {
    // Gathers the items of the top menus by command id, one level deep.
    std::map<int, QAction*> actions;
    for (QAction* top : window->findChild<QMenuBar*>()->actions())
        if (top->menu())
            for (QAction* item : top->menu()->actions())
                actions[CommandIdOf(item)] = item;
    // Checked before use because operator[] would insert a null pointer for an id that is not
    // there, and triggering it would crash.
    for (int id : {ID_SERIAL_PORT_TOOL, ID_USB_TOOL, ID_LANGUAGE_CHINESE, ID_LANGUAGE_ENGLISH,
                   ID_PLATFORM_INFO, ID_PARAMETER_DOC})
        ASSERT_TRUE(actions.count(id)) << id;

    // With No as the answer the two language items stop at their question, so the window stays
    // usable for the items after them.
    folder->answer = IDNO;
    actions[ID_SERIAL_PORT_TOOL]->trigger();
    actions[ID_USB_TOOL]->trigger();
    actions[ID_LANGUAGE_CHINESE]->trigger();
    actions[ID_LANGUAGE_ENGLISH]->trigger();
    // Two missing tools and two language questions, in the order in which the items were
    // triggered.
    ASSERT_EQ(folder->boxes.size(), 4u);
    EXPECT_EQ(folder->boxes[0].text, "Tool not found: " + Dir() + "/Tools/Kerrit");
    EXPECT_EQ(folder->boxes[1].text, "Tool not found: " + Dir() + "/Tools/Vantel");
    EXPECT_EQ(folder->boxes[2].text, "Change language to CHINESE");
    EXPECT_EQ(folder->boxes[3].text, "Change language to ENGLISH");

    // The folder has to exist for anything to be opened. No book path is set in this test, so the
    // folder itself is what the command opens.
    fs::create_directories(Dir() + "/Help");
    actions[ID_PARAMETER_DOC]->trigger();
    EXPECT_EQ(opened, std::vector<std::string>{Dir() + "/Help"});

    // This item opens a real modal box and would block the test, so it is triggered through the
    // helper that ends the box.
    WithModalBox([&] { actions[ID_PLATFORM_INFO]->trigger(); },
                 [](CPlatformInfo& box) { EXPECT_EQ(box.GetDialogId(), CPlatformInfo::kDialogId); });
}

} // namespace
