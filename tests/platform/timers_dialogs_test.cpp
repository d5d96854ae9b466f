#include "support/qt_app.h"
#include "platform/message_box.h"
#include "platform/window_timers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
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

TEST(SaveFileHook, AnswersWithAPathOrCancel) {
    platform::SetSaveFileHook([](const QString&, const QString& name) -> std::optional<std::string> {
        if (name == "cancel") return std::nullopt;
        return "/tmp/" + name.toStdString();
    });
    EXPECT_EQ(platform::SaveFileDialog(nullptr, "Save", "a.xls", "*.xls"), std::optional<std::string>("/tmp/a.xls"));
    EXPECT_EQ(platform::SaveFileDialog(nullptr, "Save", "cancel", "*.xls"), std::nullopt);
    platform::SetSaveFileHook(nullptr);
}
