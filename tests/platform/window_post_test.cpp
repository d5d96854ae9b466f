/*
 * Checks posting messages with an owned text record to a window, from its own thread and from
 * others. Posts are queued, and the sink stores them when the test thread pumps events. The tests
 * cover order, posts to a window that is gone, and destruction while another thread is posting.
 */
#include "platform/window_post.h"
#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <memory>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// A window stand-in that records what reached it, on its own thread.
class Sink : public QObject {
public:
    // Needs no lock: it is filled during event delivery and read by the test on that same thread.
    std::vector<std::pair<unsigned, std::string>> got;
    bool event(QEvent* e) override {
        if (PostedMessageEvent::Is(e)) {
            auto* pe = static_cast<PostedMessageEvent*>(e);
            // Moves the record out of the event, so it is freed at the end of this branch; a
            // missing one is stored as "<null>".
            ReplyRecordPtr rec = pe->TakeRecord();
            got.emplace_back(pe->message(), rec ? rec->text : std::string("<null>"));
            return true;
        }
        return QObject::event(e);
    }
};

QCoreApplication& App() { return test_support::App<QCoreApplication>(); }

// Gives up after five seconds without reporting it, so the caller has to check the result itself.
void PumpUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

ReplyRecordPtr Rec(std::string s) { return std::make_unique<ReplyRecord>(ReplyRecord{std::move(s)}); }

}  // namespace

// Each thread has its own message number, WM_USER + 1 + t, and posts the texts 0 to 199. Threads
// may interleave; only the order within each number is checked, against next[t].
TEST(WindowPost, MessagesFromSeveralThreadsArriveInEachThreadsPostingOrder) {
    App();
    Sink sink;
    const WindowHandle h = RegisterWindow(&sink);
    constexpr int kThreads = 4, kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([h, t] {
            for (int i = 0; i < kEach; ++i) ASSERT_TRUE(PostUserMessage(h, WM_USER + 1 + t, Rec(std::to_string(i))));
        });
    for (auto& th : threads) th.join();
    PumpUntil([&] { return sink.got.size() == kThreads * kEach; });
    ASSERT_EQ(sink.got.size(), static_cast<size_t>(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    for (const auto& [msg, text] : sink.got) {
        const int t = static_cast<int>(msg - WM_USER - 1);
        EXPECT_EQ(text, std::to_string(next[t]++));
    }
}

TEST(WindowPost, PostToADestroyedWindowFailsAndQueuedRecordsAreFreed) {
    App();
    auto sink = std::make_unique<Sink>();
    const WindowHandle h = RegisterWindow(sink.get());
    // Queued but never delivered: freed with the window (LeakSanitizer checks this).
    EXPECT_TRUE(PostUserMessage(h, WM_USER + 1, Rec("queued")));
    // From here the handle outlives its window, and a post to it must return false.
    sink.reset();
    EXPECT_FALSE(PostUserMessage(h, WM_USER + 1, Rec("late")));
    EXPECT_FALSE(PostUserMessage(kNoWindow, WM_USER + 1, Rec("nowhere")));
}

// The result of each post is ignored, since it may change from accepted to refused at any moment
// of the loop.
TEST(WindowPost, PostsRacingWithDestructionNeverReachADeadWindow) {
    App();
    for (int round = 0; round < 20; ++round) {
        auto sink = std::make_unique<Sink>();
        const WindowHandle h = RegisterWindow(sink.get());
        std::atomic<bool> stop{false};
        std::thread poster([&] {
            while (!stop) PostUserMessage(h, WM_USER + 2, Rec("x"));
        });
        QCoreApplication::processEvents();
        sink.reset();
        // Set only after the window is destroyed, so that posting can overlap the destruction.
        stop = true;
        poster.join();
        // Would deliver anything still queued for the destroyed window.
        QCoreApplication::processEvents();
    }
}

TEST(WindowPost, EventTypeIsUserPlusMessageOffset) {
    PostedMessageEvent e(WM_USER + 9, nullptr);
    EXPECT_EQ(e.type(), static_cast<QEvent::Type>(QEvent::User + 9));
    EXPECT_TRUE(PostedMessageEvent::Is(&e));
}
