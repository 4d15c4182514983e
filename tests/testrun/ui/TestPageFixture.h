#pragma once
// The test-run window or the inertia page opened from the main window on a simulated drive whose
// test mode runs, with what a user does to them and what the drive logged.
#include "common/EventLoop.h"
#include "core/DriveState.h"
#include "params/ui/DrivePageFixture.h"
#include "testrun/InertiaTest.h"
#include "testrun/RunTest.h"

#include <QAbstractButton>
#include <QTest>

#include <algorithm>
#include <vector>

namespace testutil {

enum class TestPageKind { RunTest, Inertia };

inline const char* Name(TestPageKind kind) {
    return kind == TestPageKind::RunTest ? "run test" : "inertia";
}

class TestPage {
public:
    explicit TestPage(TestPageKind kind, int language = 9) : kind(kind), env(language) {}
    ~TestPage() { g_AlarmCode = 0; }

    // Opens the page on a drive of `identity`; `before` sets the drive up further.
    bool Open(const sim::DriveIdentity& identity = {}, const std::function<void()>& before = nullptr) {
        g_AlarmCode = 0;
        auto setUp = [&] {
            env.main->EnableTestMode();
            env.drive.SetPacing(false);
            env.SetPr(6, 4, 600); // jog speed 600 rpm
            if (before)
                before();
        };
        if (kind == TestPageKind::RunTest) {
            runTest = env.Open<CRunTest>(CRunTest::kPageId, identity, setUp);
            page = runTest;
            dialog = runTest ? &runTest->Page() : nullptr;
        } else {
            inertia = env.Open<CInertiaTest>(CInertiaTest::kPageId, identity, setUp);
            page = inertia;
            dialog = inertia;
        }
        return dialog != nullptr;
    }

    // The controls of both pages live in `dialog` (the run window's tab page, the inertia page).
    QWidget* Control(int id) const { return dialog->GetDlgItem(id); }
    bool Enabled(int id) const { return Control(id)->isEnabled(); }
    bool Shown(int id) const { return Control(id)->isVisible(); }
    void Click(int id) { DrivePage::Click(*dialog, id); }
    void Type(int id, const std::string& text) { DrivePage::Type(*dialog, id, text); }
    std::string Text(int id) const { return dialog->GetDlgItemText(id); }
    bool Running() const { return Text(IDC_TEST_RUN_STOP) == GetLangText(TEXT_STOP); }
    void Press(int id) { QTest::mousePress(Control(id), Qt::LeftButton); }
    void Release(int id) { QTest::mouseRelease(Control(id), Qt::LeftButton); }
    int JogPeriod() const { return kind == TestPageKind::RunTest ? 50 : 100; }

    // Switches the servo on through the page (the drive confirms).
    bool ServoOn() {
        Click(IDC_TEST_SERVO);
        return env.main->Test().Active();
    }

    // The drive's log of one register's writes, values in order.
    std::vector<std::int32_t> Logged(std::uint16_t reg) const {
        std::vector<std::int32_t> values;
        for (const sim::TestMode::Write& w : env.main->Test().Writes())
            if (w.reg == reg)
                values.push_back(w.value);
        return values;
    }
    // The whole log as (register, value) pairs, from entry `from` on.
    std::vector<std::pair<std::uint16_t, std::int32_t>> Log(std::size_t from = 0) const {
        std::vector<std::pair<std::uint16_t, std::int32_t>> log;
        const auto writes = env.main->Test().Writes();
        for (std::size_t i = from; i < writes.size(); ++i)
            log.emplace_back(writes[i].reg, writes[i].value);
        return log;
    }
    std::size_t LogSize() const { return env.main->Test().Writes().size(); }
    std::size_t Jogs() const { return env.main->Test().JogTimes().size(); }

    TestPageKind kind;
    DrivePage env;
    CMyDialogEx* page = nullptr;
    platform::gui::CDialogBase* dialog = nullptr;
    CRunTest* runTest = nullptr;
    CInertiaTest* inertia = nullptr;
};

} // namespace testutil
