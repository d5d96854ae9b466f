#include "platform/message_box.h"
#include "platform/window_timers.h"
#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <atomic>
#include <thread>
#include <vector>

namespace {

using test_support::App;

void PumpFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

TEST(WindowTimers, TicksCarryTheirIdUntilKilled) {
    App();
    QObject owner;
    std::vector<int> ticks;
    platform::WindowTimers timers(&owner, [&](int id) { ticks.push_back(id); });
    timers.SetTimer(2, 10);
    timers.SetTimer(3, 10);
    PumpFor(100);
    timers.KillTimer(2);
    EXPECT_FALSE(timers.IsRunning(2));
    EXPECT_TRUE(timers.IsRunning(3));
    const auto twos = std::count(ticks.begin(), ticks.end(), 2);
    EXPECT_GT(twos, 0);
    EXPECT_GT(std::count(ticks.begin(), ticks.end(), 3), 0);
    PumpFor(60);
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), 2), twos);
}

TEST(MessageBoxHook, RecordsTextFromAnyThreadWithoutBlocking) {
    App();
    std::vector<QString> seen;
    std::mutex m;
    platform::SetMessageBoxHook([&](const QString& text) {
        std::lock_guard<std::mutex> lock(m);
        seen.push_back(text);
    });
    platform::MessageBox(nullptr, "from window thread");
    std::thread([] { platform::MessageBox(nullptr, "from worker"); }).join();
    platform::SetMessageBoxHook(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "from window thread");
    EXPECT_EQ(seen[1], "from worker");
}

// The real box: the application's name as caption, the text, one OK button; the caller
// waits until it is dismissed, also a worker, whose box the window's thread shows.
TEST(MessageBox, RealBoxHasTheApplicationNameAndOneOkAndWaitsUntilDismissed) {
    App();
    struct Seen {
        QString title, text;
        int buttons = -1;
        bool ok = false;
    };
    // Reads the box that is up, then presses its OK.
    const auto dismiss = [](Seen& seen) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return false;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.buttons = static_cast<int>(box->buttons().size());
        seen.ok = box->button(QMessageBox::Ok) != nullptr;
        if (seen.ok) box->button(QMessageBox::Ok)->click();
        else box->reject();
        return true;
    };
    const auto expectBox = [](const Seen& seen, const char* text) {
        EXPECT_EQ(seen.title, QApplication::applicationName());
        EXPECT_EQ(seen.text, text);
        EXPECT_EQ(seen.buttons, 1);
        EXPECT_TRUE(seen.ok);
    };

    Seen fromWindowThread;
    // Keeps looking until the box is up: a box that is shown but not yet active would
    // otherwise never be dismissed.
    QTimer press;
    press.setInterval(10);
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (dismiss(fromWindowThread)) press.stop();
    });
    press.start();
    platform::MessageBox(nullptr, "on the window's thread");
    press.stop();
    expectBox(fromWindowThread, "on the window's thread");

    // The worker's box runs in a nested loop of this thread: a timer inside it looks.
    std::atomic<bool> returned{false};
    bool returnedWhileUp = true;
    int ticksUp = 0;
    Seen fromWorker;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() == nullptr || ++ticksUp < 3) return;
        returnedWhileUp = returned;
        if (dismiss(fromWorker)) look.stop();
    });
    look.start();
    std::thread worker([&] {
        platform::MessageBox(nullptr, "from a worker");
        returned = true;
    });
    EXPECT_TRUE(test_support::PumpUntil([&] { return returned.load(); }));
    if (!returned) {
        // Never leave the worker blocked: close whatever box is still up.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w)) box->reject();
        test_support::PumpUntil([&] { return returned.load(); });
    }
    worker.join();
    EXPECT_FALSE(returnedWhileUp) << "the worker went on while its box was up";
    expectBox(fromWorker, "from a worker");
}

TEST(SaveFileHook, AnswersWithAPathOrCancel) {
    platform::SetSaveFileHook([](const QString&, const QString& name) -> std::optional<std::string> {
        if (name == "cancel") return std::nullopt;
        return "/tmp/" + name.toStdString();
    });
    EXPECT_EQ(platform::SaveFileDialog(nullptr, "Save", "a.xls", "*.xls"), std::optional<std::string>("/tmp/a.xls"));
    EXPECT_EQ(platform::SaveFileDialog(nullptr, "Save", "cancel", "*.xls"), std::nullopt);
    platform::SetSaveFileHook(nullptr);
}
