// Recording through the real window against the simulated meter: the bytes of the files
// each mode writes, on the VISA and LAN links.
#include <QComboBox>

#include "acquire/display_state.h"
#include "planted_link.h"
#include "record_fixture.h"

namespace record_test {
namespace {

using namespace function_code;

// A data line of a single recording, time stamp as "T": the value in column `column`.
std::string SingleLine(int column, const std::string& value) {
    std::string line = "T";
    for (int i = 0; i < 10; ++i) line += "\t" + (i == column ? value : std::string("--"));
    return line;
}

TEST_F(RecordTest, RecordOneOnVisaThenManualCloseGivesTheFinalName) {
    TestClock clock;
    MyRecSet& r = StartAt(sim::Transport::Serial, Dcv, 1.5, "run1.temp");
    const fs::path working = dir / "run1.temp.temp";
    EXPECT_FALSE(MenuEnabled(ID_RECORD_SAVE));
    EXPECT_TRUE(MenuEnabled(ID_RECORD_STOP));

    Click(r, IDC_REC_MANUAL);
    Click(r, IDC_REC_RECORD_ONE);
    EXPECT_EQ(r.Controls().GetText(IDC_REC_ONE_COUNT), "1");
    ASSERT_TRUE(WaitForLines(working, 2));
    ASSERT_TRUE(PumpUntil([&] { return r.m_recordOnePending == 0; }));
    EXPECT_TRUE(r.Controls().IsEnabled(IDC_REC_RECORD_ONE));
    Click(r, IDC_REC_RECORD_ONE);
    ASSERT_TRUE(WaitForLines(working, 3));
    PumpFor(300);  // the thread goes on polling; nothing more is written
    EXPECT_EQ(LinesOf(working),
              (std::vector<std::string>{kSingleHeader, SingleLine(0, "1.500000E+00"), SingleLine(0, "1.500000E+00")}));

    r.close();
    EXPECT_FALSE(r.isVisible());
    EXPECT_FALSE(fs::exists(working));
    EXPECT_EQ(LinesOf(dir / "run12024030514.xls").size(), 3u);
    EXPECT_TRUE(MenuEnabled(ID_RECORD_SAVE));
    EXPECT_FALSE(MenuEnabled(ID_RECORD_STOP));
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(RecordTest, ACrLfLineEndOfAClass2MeterLeavesNoCrInTheValue) {
    TestClock clock;
    MyRecSet& r = StartAt(sim::Transport::Serial, Dcv, 1.5, "crlf.xls");
    meter.SetLineEnd("\r\n");
    Click(r, IDC_REC_MANUAL);
    Click(r, IDC_REC_RECORD_ONE);
    const fs::path working = dir / "crlf.temp";
    ASSERT_TRUE(WaitForLines(working, 2));
    EXPECT_EQ(LinesOf(working), (std::vector<std::string>{kSingleHeader, SingleLine(0, "1.500000E+00")}));
}

TEST_F(RecordTest, DefaultModeOnLanIgnoresTheCommaAndStopRenamesAtOnce) {
    TestClock clock;
    Connect(sim::Transport::Tcp);
    CurrentFunction = Acv;
    meter.Execute("CONF:VOLT:AC");
    meter.SetSetPoint(Acv, 0.25);
    MyRecSet& r = Save("lan.xls");
    const fs::path working = dir / "lan.temp";
    Click(r, IDC_REC_DECIMAL_COMMA);  // no effect over the LAN link
    Click(r, IDC_REC_START);
    ASSERT_TRUE(WaitForLines(working, 2));
    EXPECT_FALSE(r.isVisible());  // hidden during automatic recording

    window->OnRecordStop();
    const fs::path final = dir / "lan2024030514.xls";
    EXPECT_FALSE(fs::exists(working));
    const std::vector<std::string> lines = LinesOf(final);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], kSingleHeader);
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], SingleLine(1, "2.500000E-01"));
    // The thread still polls; its readings are ignored.
    const int before = meter.Count("MEAS?");
    ASSERT_TRUE(PumpUntil([&] { return meter.Count("MEAS?") >= before + 7; }, 10000));
    EXPECT_FALSE(fs::exists(working));
    EXPECT_EQ(LinesOf(final), lines);
    EXPECT_TRUE(MenuEnabled(ID_RECORD_SAVE));
    EXPECT_FALSE(MenuEnabled(ID_RECORD_STOP));
}

TEST_F(RecordTest, ConfiguredRunOfThreePointsEndsWithTheFinalFile) {
    TestClock clock;
    MyRecSet& r = StartAt(sim::Transport::Serial, Dcv, -0.0125, "cfg.temp");
    Click(r, IDC_REC_CONFIGURATION);
    r.m_pointsEdit->setText("3");
    r.m_intervalEdit->setText("1000");
    Click(r, IDC_REC_START);
    ASSERT_TRUE(PumpUntil([&] { return !boxes.texts.empty(); }, 30000));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"End of save point!"});
    EXPECT_FALSE(fs::exists(dir / "cfg.temp.temp"));
    EXPECT_EQ(LinesOf(dir / "cfg2024030514.xls"),
              (std::vector<std::string>{kSingleHeader, SingleLine(0, "-1.250000E-02"), SingleLine(0, "-1.250000E-02"),
                                        SingleLine(0, "-1.250000E-02")}));
    EXPECT_EQ(ConfigAutoRun.load(), 0);
    EXPECT_FALSE(MenuEnabled(ID_RECORD_STOP));
    EXPECT_TRUE(MenuEnabled(ID_RECORD_SAVE));
}

TEST_F(RecordTest, ConfiguredRunAfterARecordOneEndsOnce) {
    // The thread started by the Record One stays in its loop and goes on posting after the
    // run: the run must not end again at every later tick.
    TestClock clock;
    MyRecSet& r = StartAt(sim::Transport::Serial, Dcv, 1.5, "mix.temp");
    Click(r, IDC_REC_MANUAL);
    Click(r, IDC_REC_RECORD_ONE);
    ASSERT_TRUE(PumpUntil([&] { return r.m_recordOnePending == 0; }));
    Click(r, IDC_REC_AUTOMATIC);
    Click(r, IDC_REC_CONFIGURATION);
    r.m_pointsEdit->setText("2");
    r.m_intervalEdit->setText("300");
    Click(r, IDC_REC_START);
    ASSERT_TRUE(PumpUntil([&] { return !boxes.texts.empty(); }, 30000));
    PumpFor(1500);  // five more ticks while the thread still polls
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"End of save point!"});
    EXPECT_FALSE(fs::exists(dir / "mix.temp.temp"));
    EXPECT_EQ(LinesOf(dir / "mix2024030514.xls"),
              (std::vector<std::string>{kSingleHeader, SingleLine(0, "1.500000E+00"), SingleLine(0, "1.500000E+00"),
                                        SingleLine(0, "1.500000E+00")}));
}

// The secondary reading goes into the column of the function the meter was last sent:
// opening the Dual list selects its first entry but sends nothing.
TEST_F(RecordTest, DualRecordingUsesTheSecondaryFunctionLastSent) {
    TestClock clock;
    Connect(sim::Transport::Serial);
    meter.SetSetPoint(Dcv, 1.5);
    meter.SetSetPoint(Dci, 0.25);
    window->OnFunction(function_code::Dcv);
    window->OnDual();  // ACV, DCI, ACI
    auto* list = window->Controls().FindAs<QComboBox>(IDC_DUAL_LIST);
    list->setCurrentIndex(1);
    emit list->activated(1);  // DCI
    list->showPopup();
    list->hidePopup();
    ASSERT_EQ(window->Controls().GetText(IDC_DUAL_LIST), "ACV");
    ASSERT_TRUE(PumpUntil([&] { return meter.State().secondaryFunction == Dci; }));
    MyRecSet& r = Save("sent.temp");
    Click(r, IDC_REC_START);
    ASSERT_TRUE(WaitForLines(dir / "sent.temp.temp", 2));
    window->OnRecordStop();
    const std::vector<std::string> lines = LinesOf(dir / "sent2024030514.xls");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "T\t1.500000E+00\t--\t2.500000E-01\t--\t--\t--\t--\t--\t--");
}

TEST_F(RecordTest, DualRecordingWithDecimalComma) {
    TestClock clock;
    Connect(sim::Transport::Serial);
    CurrentFunction = Dcv;
    meter.SetSetPoint(Dcv, 1.5);
    meter.SetSetPoint(Freq, 1000);
    meter.Execute("FUNCtion2 \"FREQuency\"");
    ASSERT_NE(meter.Execute("MEAS?").find(','), std::string::npos) << "secondary display off";
    DualOn = 1;
    DualFunctionName = "Freq";  // the secondary function the meter shows
    MyRecSet& r = Save("dual.temp");
    Click(r, IDC_REC_DECIMAL_COMMA);
    Click(r, IDC_REC_START);
    const fs::path working = dir / "dual.temp.temp";
    ASSERT_TRUE(WaitForLines(working, 3));
    window->OnRecordStop();
    const std::vector<std::string> lines = LinesOf(dir / "dual2024030514.xls");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], kDualHeader);
    const std::string data = "T\t1,500000E+00\t--\t--\t--\t1.000000E+03\t--\t--\t--\t--";
    EXPECT_EQ(lines[1], data);
    for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i], " " + data);
}

TEST_F(RecordTest, ContAndARejectedReadingWriteNothing) {
    Connect(sim::Transport::Serial);
    MyRecSet& r = Save("none.temp");
    const fs::path working = dir / "none.temp.temp";
    Click(r, IDC_REC_MANUAL);
    CurrentFunction = Cont;
    Click(r, IDC_REC_RECORD_ONE);
    ASSERT_TRUE(PumpUntil([&] { return r.m_recordOnePending == 0; }, 10000));
    EXPECT_EQ(Slurp(working), "");

    // A display text where a plain number belongs (the simulated meter's "MEAS?" never
    // sends one), handed to the window as the recording thread would.
    ASSERT_TRUE(StopAllPollersForTest(5000));
    CurrentFunction = Dcv;
    Click(r, IDC_REC_RECORD_ONE);
    window->OnRecordData(std::make_unique<platform::ReplyRecord>(platform::ReplyRecord{"12.3 mV\n"}));
    EXPECT_EQ(r.m_recordOnePending, 0);
    EXPECT_EQ(Slurp(working), "");
    // An empty reply leaves the request pending for the next reading.
    Click(r, IDC_REC_RECORD_ONE);
    window->OnRecordData(std::make_unique<platform::ReplyRecord>(platform::ReplyRecord{""}));
    EXPECT_EQ(r.m_recordOnePending, 1);
    EXPECT_FALSE(r.Controls().IsEnabled(IDC_REC_RECORD_ONE));
    window->OnRecordData(std::make_unique<platform::ReplyRecord>(platform::ReplyRecord{"1.5\n"}));
    EXPECT_EQ(LinesOf(working), (std::vector<std::string>{kSingleHeader, SingleLine(0, "1.5")}));
}

TEST_F(RecordTest, RotationFinishesTheFileAtTheSpan) {
    TestClock clock;
    MyRecSet& r = StartAt(sim::Transport::Serial, Dcv, 1.5, "rot.temp");
    Click(r, IDC_REC_START);  // default mode: no configured interval, so 8 hours
    const fs::path working = dir / "rot.temp.temp";
    ASSERT_TRUE(WaitForLines(working, 3));
    clock.AdvanceHours(7);
    const std::size_t before = LinesOf(working).size();
    ASSERT_TRUE(WaitForLines(working, before + 2));
    EXPECT_FALSE(fs::exists(dir / "rot2024030521.xls"));
    clock.AdvanceHours(1);
    const fs::path rotated = dir / "rot2024030522.xls";
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(rotated) && LinesOf(working).size() >= 2; }));
    window->OnRecordStop();
    const std::vector<std::string> first = LinesOf(rotated);
    EXPECT_EQ(first[0], kSingleHeader);
    EXPECT_GE(first.size(), before + 2);
    // The next span begins with its own header; Stop in the same hour finds the name
    // taken and gives the file a numbered one, and says so.
    const fs::path numbered = dir / "rot2024030522-2.xls";
    EXPECT_FALSE(fs::exists(working));
    EXPECT_EQ(LinesOf(numbered)[0], kSingleHeader);
    EXPECT_EQ(boxes.texts,
              std::vector<std::string>{rotated.string() + " already exists; the record file was saved as " +
                                       numbered.string() + "."});
}

TEST_F(RecordTest, ASecondRecordingInTheSameHourGetsANumberedNameOfItsOwn) {
    TestClock clock;
    // A folder whose name holds ".temp" and ".xls" is only the folder chosen.
    const fs::path folder = dir / "oven.temperature.xls";
    fs::create_directory(folder);
    const fs::path working = folder / "drift.temp";
    Connect(sim::Transport::Serial);
    CurrentFunction = Dcv;
    meter.SetSetPoint(Dcv, 1.5);
    for (int run = 0; run < 2; ++run) {
        MyRecSet& r = Save("oven.temperature.xls/drift.xls");
        Click(r, IDC_REC_MANUAL);
        Click(r, IDC_REC_RECORD_ONE);
        ASSERT_TRUE(WaitForLines(working, 2));
        ASSERT_TRUE(PumpUntil([&] { return r.m_recordOnePending == 0; }));
        window->OnRecordStop();
        EXPECT_FALSE(fs::exists(working));
    }
    const fs::path first = folder / "drift2024030514.xls";
    const fs::path second = folder / "drift2024030514-2.xls";
    // Each recording in a file of its own, not the two merged.
    for (const fs::path& p : {first, second})
        EXPECT_EQ(LinesOf(p), (std::vector<std::string>{kSingleHeader, SingleLine(0, "1.500000E+00")})) << p;
    EXPECT_EQ(boxes.texts, std::vector<std::string>{first.string() + " already exists; the record file was saved as " +
                                                    second.string() + "."});
}

TEST_F(RecordTest, SaveAfterStopEndsTheOldThreadAndWaitsForARequest) {
    MyRecSet& r = StartAt(sim::Transport::Serial, Dcv, 1.5, "first.temp");
    Click(r, IDC_REC_START);
    ASSERT_TRUE(WaitForLines(dir / "first.temp.temp", 2));
    window->OnRecordStop();
    ASSERT_EQ(LivePollerCount(), 1);
    Save("second.temp");
    // The start timer copies the cleared requests: the old thread leaves its loop.
    EXPECT_TRUE(PumpUntil([] { return LivePollerCount() == 0; }, 5000));
    PumpFor(300);
    EXPECT_FALSE(fs::exists(dir / "second.temp.temp"));
    EXPECT_EQ(RecordStopped, 0);
}

TEST_F(RecordTest, Class3ExportMenuFollowsSaveAndStop) {
    Connect(sim::Transport::Serial);
    ModelClass = model_class::Class3;
    ExportMenuDisabled = 0;
    EXPECT_TRUE(MenuEnabled(ID_DEVICE_DATA_EXPORT));
    Save("c3.temp");
    EXPECT_FALSE(MenuEnabled(ID_DEVICE_DATA_EXPORT));
    window->OnRecordStop();
    EXPECT_TRUE(MenuEnabled(ID_DEVICE_DATA_EXPORT));
    // Nothing was recorded, so there was no working file to rename.
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("(error=2)"), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find("From: " + (dir / "c3.temp.temp").string()), std::string::npos) << boxes.texts[0];
}

TEST_F(RecordTest, AFailedWriteIsReportedAndTheFileStaysOpen) {
    Connect(sim::Transport::Serial);
    CurrentFunction = Dcv;
    MyRecSet& r = Save("full.temp");
    Click(r, IDC_REC_MANUAL);
    Click(r, IDC_REC_RECORD_ONE);
    RecordFilePath = FullDisk();
    window->OnRecordData(std::make_unique<platform::ReplyRecord>(platform::ReplyRecord{"1.5\n"}));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"The disk is full while accessing " + FullDisk() + "."});
    EXPECT_EQ(r.m_recordOnePending, 0);  // the line is lost, the request served
    EXPECT_EQ(RecordFileOpen, 1);
}

TEST_F(RecordTest, ALinkPlantedUnderTheWorkingNameGetsNoReading) {
    // Another user's link in a shared folder, pointing at a file of the one who records.
    fs::permissions(dir, fs::perms::all | fs::perms::sticky_bit);
    const fs::path working = dir / "drift.temp";
    const fs::path victim = PlantLinkToVictim(dir, working.filename());
    MyRecSet& r = StartAt(sim::Transport::Serial, Dcv, 1.5, "drift.xls");
    Click(r, IDC_REC_START);
    const int before = meter.Count("MEAS?");
    ASSERT_TRUE(PumpUntil([&] { return meter.Count("MEAS?") >= before + 20; }, 20000));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Access to " + working.string() + " was denied."});
    window->OnRecordStop();
    EXPECT_EQ(Slurp(victim), "mine\n");
    EXPECT_TRUE(fs::is_symlink(working));  // and the link is not renamed either
}

TEST_F(RecordTest, AFileThatKeepsFailingIsReportedOnceNotPerReading) {
    // Each box is dismissed after a while, the window handling readings meanwhile, as a
    // modal box does.
    int open = 0;
    int mostOpen = 0;
    platform::SetMessageBoxHook([&](const QString& text) {
        boxes.texts.push_back(text.toStdString());
        mostOpen = std::max(mostOpen, ++open);
        PumpFor(300);
        --open;
    });
    MyRecSet& r = StartAt(sim::Transport::Serial, Dcv, 1.5, "later/run.temp");
    Click(r, IDC_REC_START);
    const fs::path working = dir / "later/run.temp.temp";
    ASSERT_TRUE(PumpUntil([&] { return meter.Count("MEAS?") >= 60; }, 20000));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{working.string() + " was not found."});

    // The folder appears: the next reading is written, with its header.
    fs::create_directory(dir / "later");
    ASSERT_TRUE(WaitForLines(working, 2));
    EXPECT_EQ(LinesOf(working)[0], kSingleHeader);

    // Then the disk fills up: said once more, however many readings follow.
    RecordFilePath = FullDisk();
    const int before = meter.Count("MEAS?");
    ASSERT_TRUE(PumpUntil([&] { return meter.Count("MEAS?") >= before + 60; }, 20000));
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[1], "The disk is full while accessing " + FullDisk() + ".");
    EXPECT_EQ(mostOpen, 1);
    RecordFilePath = working.string();
}

TEST_F(RecordTest, SaveNeedsAConnectionAndADialogAnswer) {
    window = std::make_unique<CVoltaryxv1Dlg>();
    saveAnswer = (dir / "x.temp").string();
    window->OnRecordSave();  // not connected
    EXPECT_EQ(RecordActive, 0);
    ConnectState = 1;
    saveAnswer.clear();
    window->OnRecordSave();  // cancelled
    EXPECT_EQ(RecordActive, 0);
    EXPECT_TRUE(RecordFilePath.empty());
}

}  // namespace
}  // namespace record_test
