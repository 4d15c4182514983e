/*
 * Checks how PostMessage and SendMessage hand a message to the one sink installed with
 * platform::SetMessageSink, and what they return when there is no sink or no window. The sink is
 * shared by the whole process, so a test installs its own and the fixture takes it out again. The
 * last test posts from several threads while another thread keeps replacing the sink.
 */
#include "platform/Messages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

using platform::Delivery;
using testing::Return;

namespace {

HWND Window(std::uintptr_t id) {
    return reinterpret_cast<HWND>(id);
}

class Messages : public testing::Test {
protected:
    // The installed function calls into the mock below, so it has to go before the fixture
    // destroys that mock.
    void TearDown() override { platform::SetMessageSink(nullptr); }
    testing::MockFunction<LRESULT(Delivery, HWND, UINT, WPARAM, LPARAM)> sink;
};

TEST_F(Messages, PostAndSendReachTheSinkWithTheirParameters) {
    platform::SetMessageSink(sink.AsStdFunction());
    // The sink answers 0 here, yet PostMessage returns TRUE: a post reports delivery, while a send
    // passes on the sink's own result, 1234.
    EXPECT_CALL(sink, Call(Delivery::Post, Window(0x10), WM_USER + 1, WPARAM{7}, LPARAM{-3}))
        .WillOnce(Return(0));
    // 1 << 40 needs more than 32 bits: a parameter cut to 32 bits would arrive as 0.
    EXPECT_CALL(sink, Call(Delivery::Send, Window(0x20), WM_USER + 2, WPARAM{~0u}, LPARAM{1} << 40))
        .WillOnce(Return(1234));

    EXPECT_EQ(PostMessage(Window(0x10), WM_USER + 1, 7, -3), TRUE);
    EXPECT_EQ(SendMessage(Window(0x20), WM_USER + 2, ~0u, LPARAM{1} << 40), 1234);
}

TEST_F(Messages, NothingDeliveredWithoutSinkOrWindow) {
    EXPECT_EQ(PostMessage(Window(0x10), WM_USER, 1, 2), FALSE);
    EXPECT_EQ(SendMessage(Window(0x10), WM_USER, 1, 2), 0);

    platform::SetMessageSink(sink.AsStdFunction());
    EXPECT_CALL(sink, Call).Times(0);
    EXPECT_EQ(PostMessage(nullptr, WM_USER, 1, 2), FALSE);
    EXPECT_EQ(SendMessage(nullptr, WM_USER, 1, 2), 0);
}

TEST_F(Messages, SetMessageSinkReturnsThePreviousSink) {
    EXPECT_CALL(sink, Call).WillOnce(Return(5));
    EXPECT_FALSE(platform::SetMessageSink(sink.AsStdFunction()));
    platform::MessageSink previous = platform::SetMessageSink([](auto...) -> LRESULT { return 9; });
    ASSERT_TRUE(previous);
    // The returned sink still works after its replacement and uses up the mock's single expected
    // call.
    EXPECT_EQ(previous(Delivery::Send, Window(1), 0, 0, 0), 5);
    EXPECT_EQ(SendMessage(Window(1), 0, 0, 0), 9);
}

// Several threads post while the sink is being replaced: every message arrives exactly once,
// with its own parameters.
TEST_F(Messages, ConcurrentPostsWhileSinkChanges) {
    constexpr int kThreads = 8;
    constexpr WPARAM kPosts = 2000;
    std::array<std::atomic<std::uint64_t>, kThreads> sums{};
    std::array<std::atomic<int>, kThreads> counts{};
    auto counter = [&](Delivery how, HWND wnd, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        // Parameters mixed up between two posts fail this test, so the message is not counted and
        // the totals below fall short.
        if (how == Delivery::Post && wnd == Window(0x99) && msg < kThreads && l == -static_cast<LPARAM>(w)) {
            sums[msg] += w;
            ++counts[msg];
        }
        return 0;
    };
    platform::SetMessageSink(counter);

    std::atomic<bool> done{false};
    std::thread swapper([&] {
        while (!done)
            platform::SetMessageSink(counter);
    });
    std::vector<std::thread> posters;
    std::atomic<int> failures{0};
    for (UINT t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            for (WPARAM i = 1; i <= kPosts; ++i)
                if (PostMessage(Window(0x99), t, i, -static_cast<LPARAM>(i)) != TRUE)
                    ++failures;
        });
    for (auto& p : posters)
        p.join();
    // Stopped only after the posters are joined, so that the sink keeps changing for as long as
    // messages are posted.
    done = true;
    swapper.join();

    EXPECT_EQ(failures, 0);
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(counts[t], static_cast<int>(kPosts)) << "thread " << t;
        // The sum 1 + 2 + ... + 2000 = 2001000 exposes a lost message offset by a doubled one,
        // which the count alone would miss.
        EXPECT_EQ(sums[t], kPosts * (kPosts + 1) / 2) << "thread " << t;
    }
}

} // namespace
