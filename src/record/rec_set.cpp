#include "rec_set.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <climits>
#include <cstdlib>

#include "file/record_clock.h"
#include "platform/message_box.h"
#include "rec_set_ids.h"
#include "record_messages.h"
#include "widgets/dialog_layout.h"

namespace {

// "MS Shell Dlg" 8 point: dialog units of 1.5 by 1.625 pixels.
constexpr DialogUnits kUnits{1.5, 1.625};
constexpr int kWidth = 248;
constexpr int kHeight = 177;
constexpr int kMinIntervalMs = 300;
constexpr char kIntervalDefault[] = "300";
constexpr char kWorkingMark[] = ".temp";

using K = ControlKind;
const ControlSpec kControls[] = {
    {IDC_REC_MANUAL, K::AutoRadio, 20, 26, 73, 10, "Manual Recording"},
    {IDC_REC_RECORD_ONE, K::PushButton, 128, 22, 50, 14, "Record One"},
    {IDC_REC_ONE_COUNT, K::ReadOnlyEdit, 189, 22, 40, 14, nullptr, "Record One count"},
    {IDC_REC_DECIMAL_COMMA, K::Radio, 20, 54, 67, 10, "Decimal Point','?"},
    {IDC_REC_AUTOMATIC, K::AutoRadio, 20, 78, 82, 10, "Automatic Recording"},
    {IDC_REC_DEFAULT, K::AutoRadio, 36, 98, 39, 10, "default"},
    {IDC_REC_CONFIGURATION, K::AutoRadio, 128, 98, 59, 10, "Configuration"},
    {0, K::Label, 128, 118, 44, 8, "Points:"},
    {IDC_REC_POINTS, K::Edit, 174, 116, 48, 14, nullptr, "Points:"},
    {0, K::Label, 128, 134, 44, 8, "Intervals(ms):"},
    {IDC_REC_INTERVALS, K::Edit, 174, 132, 48, 14, nullptr, "Intervals(ms):"},
    {IDC_REC_START, K::PushButton, 32, 132, 50, 14, "Start Record"},
};

// A leading decimal integer, as a C library conversion reads it: 0 when the text does not
// start with a number; out of range values stop at the int limits.
int LeadingInt(const std::string& text) {
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

bool IsEnterKeyDown(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

MyRecSet::MyRecSet(QWidget* parent) : QDialog(parent), m_timers(this, [this](int id) { OnTimer(id); }) {
    setWindowTitle(QStringLiteral("Record Setting"));
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(DialogFont("MS Shell Dlg 2", 11));
    setFixedSize(kUnits.ToPixels(kWidth, kHeight));
    for (const ControlSpec& spec : kControls) CreateControl(spec, this, kUnits, m_controls);
    m_pointsEdit = m_controls.FindAs<QLineEdit>(IDC_REC_POINTS);
    m_intervalEdit = m_controls.FindAs<QLineEdit>(IDC_REC_INTERVALS);
    WireControls();
    // Enter is taken before any control of the dialog sees it.
    QCoreApplication::instance()->installEventFilter(this);
}

MyRecSet::~MyRecSet() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void MyRecSet::WireControls() {
    const std::pair<int, void (MyRecSet::*)()> clicks[] = {
        {IDC_REC_MANUAL, &MyRecSet::OnManualRecording},
        {IDC_REC_AUTOMATIC, &MyRecSet::OnAutomaticRecording},
        {IDC_REC_DEFAULT, &MyRecSet::OnDefault},
        {IDC_REC_CONFIGURATION, &MyRecSet::OnConfiguration},
        {IDC_REC_RECORD_ONE, &MyRecSet::OnRecordOne},
        {IDC_REC_START, &MyRecSet::OnStartRecord},
        {IDC_REC_DECIMAL_COMMA, &MyRecSet::OnDecimalComma},
    };
    for (const auto& [id, handler] : clicks) {
        connect(m_controls.FindAs<QAbstractButton>(id), &QAbstractButton::clicked, this,
                [this, handler = handler] { (this->*handler)(); });
    }
}

void MyRecSet::ResetForRecording(const std::string& filePath) {
    m_recordOnePending = 0;
    m_defaultAutoOn = 0;
    m_configAutoOn = 0;
    m_tick = 0;
    m_sampleCount = 0;
    m_recordOneCount = 0;
    m_defaultSub = 1;
    m_filePath = filePath;
    // Shown the way a window is shown there: on top and active, so the keyboard is its.
    show();
    raise();
    activateWindow();
    // The window comes back in "Automatic Recording", and the recording runs in the mode
    // it shows: a mode left from an earlier manual recording would make closing the window
    // finish a running automatic recording (Record > Stop greyed, readings going on into
    // a working file that never gets its final name).
    m_autoMode = 1;
    SetModeChecks(0, 1, 1, 0);
    EnableAutomaticControls(false);
    m_controls.SetText(IDC_REC_INTERVALS, kIntervalDefault);
}

void MyRecSet::SetModeChecks(int checkedManual, int checkedAuto, int checkedDefault, int checkedConfig) {
    m_controls.SetCheck(IDC_REC_MANUAL, checkedManual);
    m_controls.SetCheck(IDC_REC_AUTOMATIC, checkedAuto);
    m_controls.SetCheck(IDC_REC_DEFAULT, checkedDefault);
    m_controls.SetCheck(IDC_REC_CONFIGURATION, checkedConfig);
}

// Automatic mode: Record One and its count off, Start Record on, the points and interval
// fields only for a configured recording.
void MyRecSet::EnableAutomaticControls(bool configuration) {
    m_controls.Enable(IDC_REC_RECORD_ONE, false);
    m_controls.Enable(IDC_REC_ONE_COUNT, false);
    m_controls.Enable(IDC_REC_START, true);
    m_controls.Enable(IDC_REC_POINTS, configuration);
    m_controls.Enable(IDC_REC_INTERVALS, configuration);
}

void MyRecSet::ApplyDecimalCheck() { m_controls.SetCheck(IDC_REC_DECIMAL_COMMA, m_decimalComma == 1 ? 1 : 0); }

void MyRecSet::OnManualRecording() {
    m_autoMode = 0;
    SetModeChecks(1, 0, 0, 0);
    m_controls.Enable(IDC_REC_RECORD_ONE, true);
    m_controls.Enable(IDC_REC_ONE_COUNT, true);
    m_controls.Enable(IDC_REC_START, false);
    m_controls.Enable(IDC_REC_POINTS, false);
    m_controls.Enable(IDC_REC_INTERVALS, false);
    m_controls.SetText(IDC_REC_ONE_COUNT, std::to_string(m_recordOneCount));
    ApplyDecimalCheck();
}

void MyRecSet::OnAutomaticRecording() {
    m_autoMode = 1;
    OnDefault();
}

void MyRecSet::OnDefault() {
    m_defaultSub = 1;
    SetModeChecks(0, 1, 1, 0);
    EnableAutomaticControls(false);
    ApplyDecimalCheck();
}

void MyRecSet::OnConfiguration() {
    m_defaultSub = 0;
    m_sampleCount = 1;
    SetModeChecks(0, 1, 0, 1);
    EnableAutomaticControls(true);
    ApplyDecimalCheck();
}

void MyRecSet::OnRecordOne() {
    m_recordOnePending = 1;
    m_defaultAutoOn = 0;
    m_configAutoOn = 0;
    ++m_recordOneCount;
    m_controls.SetText(IDC_REC_ONE_COUNT, std::to_string(m_recordOneCount));
    if (QWidget* manual = m_controls.Find(IDC_REC_MANUAL)) manual->setFocus();
}

void MyRecSet::DoDataExchange() {
    m_points = LeadingInt(m_controls.GetText(IDC_REC_POINTS));
    m_intervals = LeadingInt(m_controls.GetText(IDC_REC_INTERVALS));
}

void MyRecSet::OnStartRecord() {
    if (m_defaultSub == 1) {
        m_defaultAutoOn = 1;
        m_recordOnePending = 0;
        m_configAutoOn = 0;
        return;
    }
    DoDataExchange();
    if (m_points < 1) {
        platform::MessageBox(this, QString::fromLatin1(kPointsMessage));
        m_controls.SetText(IDC_REC_POINTS, "1");
        m_points = 1;
    }
    if (LeadingInt(m_controls.GetText(IDC_REC_INTERVALS)) < kMinIntervalMs) {
        platform::MessageBox(this, QString::fromLatin1(kIntervalMessage));
        m_controls.SetText(IDC_REC_INTERVALS, kIntervalDefault);
        m_intervals = kMinIntervalMs;
    }
    m_configAutoOn = 1;
    m_recordOnePending = 0;
    m_defaultAutoOn = 0;
    m_timers.SetTimer(kRecordIntervalTimer, static_cast<unsigned>(m_intervals));
}

void MyRecSet::OnDecimalComma() {
    m_decimalComma = m_decimalComma == 0 ? 1 : 0;
    ApplyDecimalCheck();
}

void MyRecSet::OnTimer(int id) {
    if (id != kRecordIntervalTimer) return;
    // The engine stops counting at m_points, so a finished run keeps ticking harmlessly.
    if (m_sampleCount == m_points + 1) {
        m_timers.KillTimer(kRecordIntervalTimer);
        m_tick = 0;
    } else if (m_recordOnePending != 0 || m_defaultAutoOn != 0 || m_configAutoOn != 0) {
        m_tick = 1;
    }
}

void MyRecSet::OnClose() {
    if (m_autoMode == 0 && !m_filePath.empty() && m_filePath.find(kWorkingMark) != std::string::npos) {
        m_manualClosed = 1;
        std::string finalName;
        if (const int error = FinishRecording(this, m_filePath, RecordNow().local, &finalName))
            platform::MessageBox(this, ManualRenameFailedText(error));
    }
    hide();
}

void MyRecSet::closeEvent(QCloseEvent* event) {
    event->ignore();  // hidden, never destroyed: the state stays for the next Record > Save
    OnClose();
}

void MyRecSet::reject() { OnClose(); }

bool MyRecSet::eventFilter(QObject* watched, QEvent* event) {
    if (!IsEnterKeyDown(event) || !watched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target != this && !isAncestorOf(target)) return false;
    OnRecordOne();
    return true;
}
