// A person at the bench, over the LAN: connects through the dialog with the address typed
// field by field, then records in each of the three modes from the "Record Setting"
// window, by real clicks and key presses. Checked as they would check it: the windows
// that show, the files in the folder with their bytes and names, and what the meter got.
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <string>

#include "app/command_ids.h"
#include "app/connection_dialog_ids.h"
#include "common/control_ids.h"
#include "desktop_session.h"
#include "record/rec_set_ids.h"
#include "support/doc_pictures.h"

namespace e2e {
namespace {

// How long a reading may take to reach the file on a loaded machine: the LAN link paces its
// queries, and the recording thread takes turns with the display's poller.
constexpr int kReadingMs = 60000;

constexpr char kHeader[] =
    "Date/Time\tDCV(V)\tACV(V)\tDCI(A)\tACI(A)\tFreq(Hz)\tPeriod(s)\tRes(ohm)\tCap(F)\tTemp(K)\tDiode(V)\r\n";
// A DCV line: the time stamp, the meter's MEAS? reply in the DCV column, "--" in the rest.
const QRegularExpression kDcvLine(
    QStringLiteral(R"(^\d{4}/\d\d/\d\d->\d\d:\d\d:\d\d\.\d{3}\t-1\.203400E-02(\t--){9}\r$)"));

// The data lines of a record file, after checking its header.
QStringList DataLines(const std::string& bytes) {
    if (bytes.rfind(kHeader, 0) != 0) return {QStringLiteral("<no header>")};
    QStringList lines = QString::fromLatin1(bytes.substr(sizeof kHeader - 1)).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

int LineCount(const std::string& path) {
    const std::string bytes = ReadFile(path);
    return bytes.empty() ? 0 : static_cast<int>(DataLines(bytes).size());
}

void ExpectDcvLines(const std::string& bytes, int count) {
    const QStringList lines = DataLines(bytes);
    ASSERT_EQ(lines.size(), count) << bytes;
    for (const QString& line : lines) EXPECT_TRUE(kDcvLine.match(line).hasMatch()) << line.toStdString();
}

// The one final file of a working name: base + YYYYMMDDHH + ".xls".
std::string FinalFile(const std::string& dir, const std::string& base) {
    const std::vector<std::string> names = FilesMatching(dir, base + R"(\d{10}\.xls)");
    return names.size() == 1 ? dir + "/" + names.front() : std::string();
}

class LanRecording : public DesktopTest {
protected:
    static void SetUpTestSuite() {
        StartSession("lan");
        if (!HaveSession()) return;
        S().Meter().SetModelClass(1);
        S().Meter().SetNoise(0);
        S().Meter().SetSetPoint(1, -0.012034);
        S().Meter().StartTcp(3000);
        S().StartProgram({});
    }

    // Record > Save into dir/name.xls; the "Record Setting" window then shows.
    XWindow SaveInto(const std::string& name) {
        S().ChooseMenu(ID_RECORD_SAVE);
        S().SaveAs(S().Dir() + "/" + name + ".xls");
        return S().X().WaitForWindow("Record Setting");
    }
    void Click(const XWindow& recSet, int id) { S().ClickIn(recSet, S().Map().RecSetControl(id)); }
    std::string Working(const std::string& name) { return S().Dir() + "/" + name + ".temp"; }
};

TEST_F(LanRecording, ConnectsThroughTheDialogWithTheAddressTypedFieldByField) {
    ASSERT_TRUE(S().Main()) << "the main window did not show";
    EXPECT_EQ(S().Main().geometry.size(), S().Map().MainSize());
    S().ChooseMenu(ID_CONNECT);
    const XWindow dialog = S().X().WaitForWindow("Select Connection");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog.geometry.size(), S().Map().ConnectionSize());
    S().ClickIn(dialog, S().Map().ConnectionControl(IDC_VIA_LAN));
    // Into the first field, which selects its number when entered, over the offered
    // address: three digits move on to the next field by themselves, a dot after a shorter
    // number does, and the dot after the three digits is not taken for a second one.
    S().ClickIn(dialog, S().Map().AddressField(0));
    S().X().Type("127.0.0.1");
    S().ClickIn(dialog, S().Map().ConnectionControl(IDC_OK));
    EXPECT_TRUE(S().X().WaitUntilGone("Select Connection"));
    // Identified over TCP, then polled for the display.
    EXPECT_TRUE(S().Meter().WaitForCount("*IDN?", 3, 60000));
    EXPECT_TRUE(S().Meter().WaitForCount("MEAS1:SHOW?/r/n", 6, 60000));
    for (const sim::TranscriptEntry& e : S().Meter().Transcript()) EXPECT_EQ(e.transport, sim::Transport::Tcp);
}

TEST_F(LanRecording, ManualRecordingTwoClicksAndAnEnterThenClosedWithEsc) {
    const XWindow recSet = SaveInto("manual");
    ASSERT_TRUE(recSet) << "no Record Setting window";
    EXPECT_EQ(recSet.geometry.size(), S().Map().RecSetSize());
    // The README's picture of it, as Record > Save shows it, the pointer out of the way.
    S().X().MovePointer(QPoint(1590, 990));
    test_support::CheckDocPicture(S().Picture(recSet), "record_setting.png", "e2e_record_setting.png");
    Click(recSet, IDC_REC_MANUAL);
    // One request is served by the next reading; the next press waits for its line.
    Click(recSet, IDC_REC_RECORD_ONE);
    ASSERT_TRUE(WaitFor([&] { return LineCount(Working("manual")) == 1; }, kReadingMs));
    Click(recSet, IDC_REC_RECORD_ONE);
    ASSERT_TRUE(WaitFor([&] { return LineCount(Working("manual")) == 2; }, kReadingMs));
    // The keyboard stays with the window that was clicked, wherever the pointer goes.
    S().X().MovePointer(S().Main().geometry.topLeft() + QPoint(20, S().Main().geometry.height() - 10));
    S().X().Key("Return");
    ASSERT_TRUE(WaitFor([&] { return LineCount(Working("manual")) == 3; }, kReadingMs));
    S().X().Key("Escape");
    EXPECT_TRUE(S().X().WaitUntilGone("Record Setting"));
    ASSERT_TRUE(WaitFor([&] { return !FinalFile(S().Dir(), "manual").empty(); }));
    ExpectDcvLines(ReadFile(FinalFile(S().Dir(), "manual")), 3);
    EXPECT_FALSE(std::filesystem::exists(Working("manual")));
}

TEST_F(LanRecording, DefaultRecordingUntilRecordStop) {
    const XWindow recSet = SaveInto("default");
    ASSERT_TRUE(recSet);
    Click(recSet, IDC_REC_START);
    // Continuous recording hides the window at its first reading. The keyboard then goes
    // back to the main window, not to the root window, with the pointer away from both:
    // Ctrl+T opens the chart.
    S().X().MovePointer(QPoint(1590, 990));
    EXPECT_TRUE(S().X().WaitUntilGone("Record Setting", kReadingMs));
    S().X().Key("ctrl+t");
    EXPECT_TRUE(S().X().WaitForWindow("Trend")) << "the keyboard did not go back to the main window";
    // The chart covers the menu bar: a click on the main window brings it forward.
    S().ClickIn(S().Main(), QPoint(S().Main().geometry.width() - 10, S().Main().geometry.height() - 10));
    ASSERT_TRUE(WaitFor([&] { return LineCount(Working("default")) >= 2; }, kReadingMs));
    S().ChooseMenu(ID_RECORD_STOP);
    ASSERT_TRUE(WaitFor([&] { return !FinalFile(S().Dir(), "default").empty(); }));
    const std::string bytes = ReadFile(FinalFile(S().Dir(), "default"));
    ExpectDcvLines(bytes, static_cast<int>(DataLines(bytes).size()));
    EXPECT_FALSE(std::filesystem::exists(Working("default")));
}

TEST_F(LanRecording, ConfiguredRecordingOfThreePointsAtOneSecondToTheEndOfSavePoint) {
    const XWindow recSet = SaveInto("config");
    ASSERT_TRUE(recSet);
    Click(recSet, IDC_REC_CONFIGURATION);
    S().X().DoubleClick(recSet.geometry.topLeft() + S().Map().RecSetControl(IDC_REC_POINTS));
    S().X().Type("3");
    S().X().DoubleClick(recSet.geometry.topLeft() + S().Map().RecSetControl(IDC_REC_INTERVALS));
    S().X().Type("1000");
    Click(recSet, IDC_REC_START);
    const QString end = QStringLiteral("End of save point!");
    ASSERT_TRUE(S().WaitForBox(end, 3 * kReadingMs)) << "no \"End of save point!\"";
    S().DismissBox(end);
    ASSERT_TRUE(WaitFor([&] { return !FinalFile(S().Dir(), "config").empty(); }));
    ExpectDcvLines(ReadFile(FinalFile(S().Dir(), "config")), 3);
    EXPECT_TRUE(WaitFor([&] { return S().NoBoxShown(); }));
}

// The front panel on a class 1 meter: what each control set at the meter, by its state.
TEST_F(LanRecording, FunctionButtonsRangeSpeedRunStopDualMathLimitsAndStatistics) {
    sim::Simulator& meter = S().Meter();
    S().PressEachFunctionButton();
    // DCV: a range from the list, a speed from the list.
    S().ChooseFromList(S().Main(), S().Map().MainControl(IDC_RANGE), 1);
    EXPECT_TRUE(WaitFor([&] { return meter.State().range[1] != 0; })) << "no range chosen";
    const char rate = meter.State().rate;
    S().ChooseFromList(S().Main(), S().Map().MainControl(IDC_SPEED), 1);
    EXPECT_TRUE(WaitFor([&] { return meter.State().rate != rate; })) << "no speed chosen";

    S().ClickMain(IDC_RUN_STOP);
    EXPECT_TRUE(WaitFor([&] { return !meter.State().running; }));
    S().ClickMain(IDC_RUN_STOP);
    EXPECT_TRUE(WaitFor([&] { return meter.State().running; }));

    S().ClickMain(IDC_DUAL);
    EXPECT_TRUE(WaitFor([&] { return meter.State().secondaryOn; })) << "Dual did not turn the second display on";
    const int secondary = meter.State().secondaryFunction;
    S().ChooseFromList(S().Main(), S().Map().MainControl(IDC_DUAL_LIST), 1);
    EXPECT_TRUE(WaitFor([&] { return meter.State().secondaryFunction != secondary; }))
        << "no secondary function chosen from the list";

    S().ClickMain(IDC_MATH);
    EXPECT_TRUE(WaitFor([&] { return meter.State().calc != sim::CalcFunction::Off; })) << "Math set nothing";

    S().ClickMain(IDC_LIMITS);
    // The edits take a typed limit once the first limit report has been shown (two groups
    // of polls have passed by then).
    EXPECT_TRUE(meter.WaitForCount("CALC:LIM:ALL?", 12, 60000)) << "Limits are not polled";
    // The high limit, typed over what the field holds.
    S().X().DoubleClick(S().Main().geometry.topLeft() + S().Map().MainControl(IDC_HIGH_LIMIT));
    S().X().Key("ctrl+a");
    S().X().Type("5");
    EXPECT_TRUE(WaitFor([&] { return meter.State().highLimit == 5.0; })) << "the typed high limit did not arrive";

    S().ClickMain(IDC_STATISTICS);
    EXPECT_TRUE(WaitFor([&] { return meter.State().calc == sim::CalcFunction::Average; }));
    EXPECT_TRUE(WaitFor([&] { return meter.Count("CALCulate:AVERage:AVERage?") > 0; }, 60000))
        << "the statistics are not polled";
    S().ClickMain(IDC_DCV);
    EXPECT_TRUE(WaitFor([&] { return meter.State().calc == sim::CalcFunction::Off && !meter.State().secondaryOn; }));
}

int CsvRows(const std::string& path) {
    const std::string bytes = ReadFile(path);
    return bytes.empty() ? -1 : static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) - 1;
}

// Ctrl+T opens the chart; its buttons take the mouse while the main window runs.
TEST_F(LanRecording, TrendChartByCtrlTAndTheViewMenuWithItsButtonsAndCsvExport) {
    S().ClickIn(S().Main(), QPoint(S().Main().geometry.width() - 10, S().Main().geometry.height() - 10));
    S().X().Key("ctrl+t");
    const XWindow trend = S().X().WaitForWindow("Trend");
    ASSERT_TRUE(trend) << "Ctrl+T opened no Trend window";
    EXPECT_EQ(trend.geometry.size(), S().Map().TrendSize());
    const auto press = [&](const char* caption) {
        S().ClickIn(trend, S().Map().TrendButton(QString::fromLatin1(caption)));
    };
    for (const char* caption : {"Pause", "Pause", "Follow", "Follow", "Autoscale", "Autoscale"}) press(caption);
    const std::string before = S().Dir() + "/before.csv", after = S().Dir() + "/after.csv";
    press("Export CSV...");
    S().SaveAs(before, "Export CSV");
    ASSERT_TRUE(WaitFor([&] { return CsvRows(before) >= 3; })) << ReadFile(before);
    press("Clear");
    press("Export CSV...");
    S().SaveAs(after, "Export CSV");
    ASSERT_TRUE(WaitFor([&] { return CsvRows(after) >= 0; }));
    EXPECT_LT(CsvRows(after), CsvRows(before)) << "Clear kept the readings";
    EXPECT_EQ(ReadFile(after).substr(0, ReadFile(after).find('\n')),
              ReadFile(before).substr(0, ReadFile(before).find('\n')));

    // The menu brings the same window back; there is still only one.
    S().ChooseMenu(ID_TREND_CHART);
    EXPECT_TRUE(WaitFor([&] { return S().X().Windows("Trend").size() == 1; }));
    // Moved out of the main window's way, as a person would drag it, so that the next
    // clicks meant for the main window land on it.
    S().X().Move(trend, S().Main().geometry.topRight() + QPoint(20, 0));
}

TEST_F(LanRecording, AboutShowsTheHelpBoxAndF1DoesNothing) {
    // A click on the main window brings it forward, should anything cover its menu bar.
    const QPoint corner(S().Main().geometry.width() - 10, S().Main().geometry.height() - 10);
    S().ClickIn(S().Main(), corner);
    S().ChooseMenu(ID_ABOUT);
    const XWindow help = S().X().WaitForWindow("Help");
    ASSERT_TRUE(help);
    EXPECT_EQ(help.geometry.size(), S().Map().HelpSize());
    S().ClickIn(help, S().Map().HelpOk());
    EXPECT_TRUE(S().X().WaitUntilGone("Help"));

    S().ClickIn(S().Main(), corner);
    S().X().Key("F1");
    // Nothing opens: no box, no Help window, within the time a window takes to show.
    EXPECT_FALSE(S().X().WaitForWindow("Help", 1500));
    EXPECT_TRUE(S().NoBoxShown());
}

}  // namespace
}  // namespace e2e
