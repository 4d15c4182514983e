// The progress waits of drive commands, against a simulated drive whose progress readings are
// scripted.
#include "params/CommandWaits.h"
#include "core/AppMessages.h"
#include "core/ArbiterFixture.h"
#include "core/DriveRegisters.h"
#include "core/MultiConnect.h"
#include "link/LinkFixture.h"
#include "params/ParamAddress.h"

#include <deque>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Runs the progress waits against a simulated drive and compares the messages they post with an
// expected sequence. A hook rewrites the progress register just before each read that covers it,
// so a test's script decides what each poll sees, while a message sink records the progress posts.
// The fixture installs link, sink and window queries before a test and removes them afterwards. A
// separate table test ties parameter numbers to their addresses, text ids and slots.
HWND Page() {
    return reinterpret_cast<HWND>(0x9A6E);
}
HWND Dialog() {
    return reinterpret_cast<HWND>(0xD1A1);
}

// The progress register answers one scripted reading per read, then stays at the last.
class ScriptedProgress : public sim::RegisterHooks {
public:
    explicit ScriptedProgress(sim::RegisterSpace& regs, std::deque<std::uint16_t> readings)
        : m_regs(regs), m_readings(std::move(readings)) {}
    void BeforeRead(std::uint16_t reg, std::size_t count) override {
        // A read may span several registers, so the script advances when the progress register
        // lies anywhere in reg to reg + count - 1.
        if (reg <= REG_COMMAND_PROGRESS && REG_COMMAND_PROGRESS < reg + count && !m_readings.empty()) {
            m_regs.Set(REG_COMMAND_PROGRESS, m_readings.front());
            // The last reading is kept, so a wait that polls longer than the script goes on seeing
            // it.
            if (m_readings.size() > 1)
                m_readings.pop_front();
        }
    }

private:
    sim::RegisterSpace& m_regs;
    std::deque<std::uint16_t> m_readings;
};

class CommandWaitsIntegration : public testing::Test {
protected:
    void SetUp() override {
        testutil::OpenArbiter(g_MultiConnect, dir, drive);
        platform::SetMessageSink([this](platform::Delivery, HWND wnd, UINT msg, WPARAM w, LPARAM l) {
            if (msg == WM_PROGRESS) {
                // The lock keeps the list whole should messages arrive from more than one thread.
                std::lock_guard<std::mutex> lock(m_lock);
                posted.push_back({wnd, w, l});
            }
            return LRESULT{0};
        });
        // Only the dialog has a parent, the page, so a post that reaches Page() from a wait on
        // Dialog() shows that the parent was looked up.
        platform::SetWindowQueries({nullptr, [](HWND wnd) { return wnd == Dialog() ? Page() : nullptr; }});
    }
    void TearDown() override {
        // Hooks and sink go first: the drive holds a plain pointer to the hooks, and the sink
        // captures this fixture.
        drive.SetHooks(nullptr);
        platform::SetMessageSink(nullptr);
        platform::SetWindowQueries({});
        g_MultiConnect.m_pLink->CloseCom();
        platform::OverrideExeDir("");
    }
    void Script(std::deque<std::uint16_t> readings) {
        hooks = std::make_unique<ScriptedProgress>(drive.Registers(), std::move(readings));
        drive.SetHooks(hooks.get());
    }

    struct Post {
        HWND wnd;
        WPARAM w;
        LPARAM l;
        bool operator==(const Post&) const = default;
    };
    testutil::TempDir dir;
    sim::DriveSim drive;
    std::unique_ptr<ScriptedProgress> hooks;
    std::mutex m_lock;
    std::vector<Post> posted;
};

TEST_F(CommandWaitsIntegration, ProgressAboveZeroIsPostedUntilDone) {
    // The zeros post nothing and do not end the wait. 120 ends it as a value of at least 100 and
    // is posted as read, not cut to 100.
    Script({0, 35, 0, 70, 120});
    EXPECT_EQ(WaitCommandProgress(Page()), 1);
    EXPECT_EQ(posted, (std::vector<Post>{{Page(), 35, 100}, {Page(), 70, 100}, {Page(), 120, 100}}));
}

TEST_F(CommandWaitsIntegration, DoneAtTheFirstPollAndProgressToTheParent) {
    Script({100});
    auto start = Clock::now();
    EXPECT_EQ(WaitCommandProgressParent(Dialog()), 1);
    EXPECT_LT(Clock::now() - start, 150ms);
    EXPECT_EQ(posted, (std::vector<Post>{{Page(), 100, 100}}));
}

// Slow by nature: both end after ten seconds.
TEST_F(CommandWaitsIntegration, NoProgressOrNoSerialLinkTimesOut) {
    Script({0xFFFF}); // reads as -1: no progress
    auto start = Clock::now();
    EXPECT_EQ(WaitCommandProgress(Page()), 0);
    // The wait counts whole milliseconds of the tick count: 10000 of them may be a little less.
    EXPECT_GE(Clock::now() - start, 10s - 1ms);
    EXPECT_TRUE(posted.empty());
}

TEST_F(CommandWaitsIntegration, WithoutSerialConnectionNothingIsRead) {
    Script({100});
    g_MultiConnect.m_ConnectType = CONNECT_USB;
    EXPECT_EQ(WaitCommandProgress(Page()), 0);
    EXPECT_TRUE(posted.empty());
    // The result 0 alone could also come from a wait that polled in vain; the request count shows
    // that the drive was not asked.
    EXPECT_EQ(drive.RequestCount(), 0u);
}

TEST(ParamAddress, NamesAddressesAndLabels) {
    struct Case {
        int g, nn;
        unsigned short address;
        int label, slot;
    } cases[] = {{0, 1, 3, 60001, 1},      {0, 8, 17, 60008, 8},     {0, 13, 27, 60013, 13},
                 {1, 35, 199, 60135, 99},  {3, 0, 385, 60300, 192},  {5, 21, 683, 60521, 341},
                 {7, 15, 927, 60715, 463}, {7, 63, 1023, 60763, 511}};
    // For group 1, number 35 the address is 2 * (64 * 1 + 35) + 1 = 199, the label 60000 + 100 * 1
    // + 35 = 60135 and the slot 199 >> 1 = 99.
    for (const Case& c : cases) {
        EXPECT_EQ(PARAM_ADDRESS_RULE(c.g, c.nn), c.address);
        EXPECT_EQ(PARAM_TEXT_ID_RULE(c.g, c.nn), c.label);
        EXPECT_EQ(ParamGroupOf(c.address), c.g);
        EXPECT_EQ(ParamNumberOf(c.address), c.nn);
        EXPECT_EQ(c.address >> 1, c.slot);
    }
}

} // namespace
