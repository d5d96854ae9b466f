#pragma once
// The recording tests: the real main window on a real link to the simulated meter, the
// save dialog and message boxes answered at once, and a record clock the test moves.
#include "app/app_test_support.h"
#include "pollers/poll_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>

#include "app/command_ids.h"
#include "app/main_window.h"
#include "common/codes.h"
#include "common/control_ids.h"
#include "common/process_state.h"
#include "full_device.h"
#include "record/file/record_clock.h"
#include "record/file/record_file.h"
#include "record/rec_set.h"
#include "record/rec_set_ids.h"
#include "record/record_state.h"

namespace record_test {

namespace fs = std::filesystem;

using app_test::PumpFor;
using app_test::PumpUntil;

inline std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The lines of a record file (CR LF ends), a time stamp replaced by "T".
inline std::vector<std::string> LinesOf(const fs::path& p) {
    static const std::regex stamp(R"(\d{4}/\d{2}/\d{2}->\d{2}:\d{2}:\d{2}\.\d{3})");
    std::vector<std::string> lines;
    const std::string text = Slurp(p);
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(std::regex_replace(text.substr(start, end - start), stamp, "T"));
    if (start != text.size()) lines.push_back("<unterminated>" + text.substr(start));
    return lines;
}

// A clock the test sets; starts at 2024-03-05 14:30:00 and moves on 1 ms per reading.
class TestClock {
public:
    TestClock() {
        SetRecordClock([this] {
            std::lock_guard<std::mutex> lock(mutex_);
            RecordTime t = now_;
            t.local.millisecond = (t.local.millisecond + ticks_++) % 1000;
            return t;
        });
    }
    ~TestClock() { SetRecordClock({}); }
    void AdvanceHours(int hours) {
        std::lock_guard<std::mutex> lock(mutex_);
        now_.seconds += static_cast<std::int64_t>(hours) * 3600;
        now_.local.hour += hours;  // tests stay within one day
    }
    int Hour() {
        std::lock_guard<std::mutex> lock(mutex_);
        return now_.local.hour;
    }

private:
    std::mutex mutex_;
    RecordTime now_{1709649000, {2024, 3, 5, 14, 30, 0, 0}};
    int ticks_ = 0;
};

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_test::App();
        EXPECT_TRUE(app_test::ResetProcessState());
        meter.SetNoise(0);
        std::string pattern = ::testing::TempDir() + "record_XXXXXX";
        dir = mkdtemp(pattern.data());
        platform::SetSaveFileHook([this](const QString&, const QString&) -> std::optional<std::string> {
            if (saveAnswer.empty()) return std::nullopt;
            return saveAnswer;
        });
    }
    void TearDown() override {
        EXPECT_TRUE(app_test::ResetProcessState()) << LivePollerCount() << " pollers still running";
        window.reset();
        platform::SetSaveFileHook({});
        fs::remove_all(dir);
    }

    void Connect(sim::Transport transport) {
        poll_test::ConnectLink(meter, transport);
        window = std::make_unique<CVoltaryxv1Dlg>();
    }

    // A path that refuses every byte. A record file is never opened through a link, and
    // a device is never renamed, so a device itself.
    std::string FullDisk() const { return FullDevice(dir); }

    // Connected over transport, measuring function at value exactly; Record > Save into
    // dir/name.
    MyRecSet& StartAt(sim::Transport transport, int function, double value, const std::string& name) {
        Connect(transport);
        CurrentFunction = function;
        meter.SetSetPoint(function, value);
        return Save(name);
    }

    // Record > Save into dir/name; the settings dialog it shows.
    MyRecSet& Save(const std::string& name) {
        saveAnswer = (dir / name).string();
        window->OnRecordSave();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* r = qobject_cast<MyRecSet*>(w)) {
                if (r->isVisible()) return *r;
            }
        }
        ADD_FAILURE() << "no settings dialog";
        std::abort();
    }

    static void Click(MyRecSet& r, int id) { r.Controls().FindAs<QAbstractButton>(id)->click(); }

    bool MenuEnabled(int id) {
        window->OnInitMenuPopup(window->Popup(1));
        return window->MenuItem(id)->isEnabled();
    }

    // Waits until path holds n lines.
    bool WaitForLines(const fs::path& p, std::size_t n, int timeoutMs = 20000) {
        return PumpUntil([&] { return LinesOf(p).size() >= n; }, timeoutMs);
    }

    sim::Simulator meter;
    std::unique_ptr<CVoltaryxv1Dlg> window;
    app_test::MessageBoxRecorder boxes;
    fs::path dir;
    std::string saveAnswer;
};

inline const std::string kSingleHeader =
    "Date/Time\tDCV(V)\tACV(V)\tDCI(A)\tACI(A)\tFreq(Hz)\tPeriod(s)\tRes(ohm)\tCap(F)\tTemp(K)\tDiode(V)";
inline const std::string kDualHeader =
    "Date/Time\tDCV(V)\tACV(V)\tDCI(A)\tACI(A)\tFreq(Hz)\tPeriod(s)\tRes(ohm)\tCap(F)\tTemp(K)";

}  // namespace record_test
