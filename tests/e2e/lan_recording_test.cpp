// A person at the bench, over the LAN: connects through the dialog with the address typed
// field by field, then records in each of the three modes from the "Record Setting"
// window, by real clicks and key presses. Checked as they would check it: the windows
// that show, the files in the folder with their bytes and names, and what the meter got.
#include <QRegularExpression>
#include <filesystem>
#include <string>

#include "app/command_ids.h"
#include "lan_session.h"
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

class LanRecording : public LanDesktopTest {
protected:
    static void SetUpTestSuite() { StartLanSession("lan-recording", {}); }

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
    const XWindow dialog = OpenViaLan();
    ASSERT_TRUE(dialog);
    // Into the first field, which selects its number when entered, over the offered
    // address: three digits move on to the next field by themselves, a dot after a shorter
    // number does, and the dot after the three digits is not taken for a second one.
    S().ClickIn(dialog, S().Map().AddressField(0));
    S().TypeInto(dialog, "127.0.0.1");
    ConnectWithOk(dialog);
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
    S().KeyTo(recSet, "Return");
    ASSERT_TRUE(WaitFor([&] { return LineCount(Working("manual")) == 3; }, kReadingMs));
    S().KeyTo(recSet, "Escape");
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
    S().KeyTo(S().Main(), "ctrl+t");
    EXPECT_TRUE(S().X().WaitForWindow("Trend")) << "Ctrl+T opened no Trend window";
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
    S().TypeInto(recSet, "3");
    S().X().DoubleClick(recSet.geometry.topLeft() + S().Map().RecSetControl(IDC_REC_INTERVALS));
    S().TypeInto(recSet, "1000");
    Click(recSet, IDC_REC_START);
    const QString end = QStringLiteral("End of save point!");
    ASSERT_TRUE(S().WaitForBox(end, 3 * kReadingMs)) << "no \"End of save point!\"";
    S().DismissBox(end);
    ASSERT_TRUE(WaitFor([&] { return !FinalFile(S().Dir(), "config").empty(); }));
    ExpectDcvLines(ReadFile(FinalFile(S().Dir(), "config")), 3);
    EXPECT_TRUE(WaitFor([&] { return S().NoBoxShown(); }));
}

}  // namespace
}  // namespace e2e
