#include "main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "acquire/acquisition_handlers.h"
#include "acquire/display_control.h"
#include "acquire/poll_messages.h"
#include "acquire/poll_timer.h"
#include "command_ids.h"
#include "common/control_ids.h"
#include "common/function_rows.h"
#include "control/function_buttons.h"
#include "control/reset_measurement_controls.h"
#include "crash_handler.h"
#include "diagnostics_log.h"
#include "drop_down_combo.h"
#include "help_box.h"
#include "link/visa/held_ports.h"
#include "link_message_box.h"
#include "main_window_layout.h"
#include "menu_state.h"
#include "platform/modal.h"
#include "record/record_state.h"
#include "trend/chart/trend_window.h"
#include "trend/trend_store.h"

namespace {

using Dlg = CVoltaryxv1Dlg;
using Handler = void (Dlg::*)();

struct MenuItemSpec {
    int popup;  // position on the bar; -1 for an item of the bar itself
    int id;
    const char* caption;
    bool enabled;
    Handler handler;
};

const MenuItemSpec kMenuItems[] = {
    {0, ID_CONNECT, "Connect", true, &Dlg::OnConnect},
    {1, ID_RECORD_SAVE, "Save", true, &Dlg::OnRecordSave},
    {1, ID_RECORD_STOP, "Stop", true, &Dlg::OnRecordStop},  // greyed by OnCreate
    {1, ID_DEVICE_DATA_EXPORT, "Device data export ", false, &Dlg::OnDeviceDataExport},
    {2, ID_TREND_CHART, "Trend chart", true, &Dlg::OnTrendChart},
    {-1, ID_ABOUT, "About", true, &Dlg::OnAbout},
};

struct ControlHandler {
    int id;
    Handler handler;
};

const ControlHandler kButtonHandlers[] = {
    {IDC_RUN_STOP, &Dlg::OnRunStop},
    {IDC_DUAL, &Dlg::OnDual},
    {IDC_MATH, &Dlg::OnMath},
    {IDC_LIMITS, &Dlg::OnLimits},
    {IDC_STATISTICS, &Dlg::OnStatistics},
};
// User selections only: a selection made by the program does not notify.
const ControlHandler kSelChangeHandlers[] = {
    {IDC_RANGE, &Dlg::OnRangeChange},   {IDC_SPEED, &Dlg::OnSpeedChange}, {IDC_FILTER, &Dlg::OnFilterChange},
    {IDC_INPUTZ, &Dlg::OnInputZChange}, {IDC_REL, &Dlg::OnRelChange},     {IDC_DUAL_LIST, &Dlg::OnDualSelChange},
};
// Typed and program-written text alike, synchronously.
const ControlHandler kEditChangeHandlers[] = {
    {IDC_LOW_LIMIT, &Dlg::OnLowLimitChange},
    {IDC_HIGH_LIMIT, &Dlg::OnHighLimitChange},
};

// The caption font: Arial 12 point, 16 pixels on a 96-dpi screen.
QFont MakeCaptionFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    return font;
}

// The list and readout font: Arial in a 20-pixel cell (an 18-pixel em), 10 pixels
// average width (wider than Arial's own 8), weight 70, below thin.
QFont MakeListFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(18);
    font.setStretch(125);
    font.setWeight(static_cast<QFont::Weight>(70));
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The window's icon: the application icon, in every size it was rendered to.
QIcon MakeAppIcon() {
    QIcon icon;
    for (const QFileInfo& file : QDir(QStringLiteral(":/icons")).entryInfoList({QStringLiteral("multavi-*.png")})) {
        icon.addFile(file.filePath());
    }
    return icon;
}

}  // namespace

CVoltaryxv1Dlg::CVoltaryxv1Dlg(QWidget* parent)
    : QDialog(parent), m_timers(this, [this](int id) { OnTimer(id); }), m_keyFilter(this), m_hIcon(MakeAppIcon()) {
    setWindowTitle(QStringLiteral("Multavi"));
    setAccessibleName(windowTitle());
    // Caption, system menu, sizing border and minimize box, no maximize box; own task-bar entry.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(DialogFont("Microsoft YaHei UI", 11));  // 8 point
    BuildMenu();
    OnCreate();
    BuildControls();
    WireControls();
    m_handlers = std::make_unique<AcquisitionHandlers>(m_controls, m_display);
    m_handle = platform::RegisterWindow(this);
    OnInitDialog();
}

CVoltaryxv1Dlg::~CVoltaryxv1Dlg() {
    // Workers posting from now on find no window and free their records themselves.
    platform::UnregisterWindow(m_handle);
}

void CVoltaryxv1Dlg::BuildMenu() {
    m_menuBar = new QMenuBar(this);
    m_popups[0] = m_menuBar->addMenu(QStringLiteral("Control"));
    m_popups[1] = m_menuBar->addMenu(QStringLiteral("Record"));
    m_popups[2] = m_menuBar->addMenu(QStringLiteral("View"));
    // View has no update rules; only Control and Record take the update pass.
    for (QMenu* popup : {m_popups[0], m_popups[1]}) {
        connect(popup, &QMenu::aboutToShow, this, [this, popup] { OnInitMenuPopup(popup); });
    }
    for (const MenuItemSpec& spec : kMenuItems) {
        const QString caption = QString::fromLatin1(spec.caption);
        QAction* item = spec.popup < 0 ? m_menuBar->addAction(caption) : m_popups[spec.popup]->addAction(caption);
        item->setData(spec.id);
        item->setEnabled(spec.enabled);
        const Handler handler = spec.handler;
        connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        m_menuItems[spec.id] = item;
    }
    m_updateHandlers = {
        {ID_CONNECT, &Dlg::OnUpdateConnect},
        {ID_RECORD_SAVE, &Dlg::OnUpdateRecordSave},
        {ID_RECORD_STOP, &Dlg::OnUpdateRecordStop},
        {ID_DEVICE_DATA_EXPORT, &Dlg::OnUpdateDeviceDataExport},
    };
    m_menuItems[ID_TREND_CHART]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));

    // F1 is the framework's Help command, which this window leaves empty.
    auto* help = new QAction(this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(help);
    connect(help, &QAction::triggered, this, &Dlg::OnHelp);
}

void CVoltaryxv1Dlg::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    // The client area keeps its size and place when the window is resized.
    auto* client = new QWidget(this);
    client->setFixedSize(main_window_layout::kUnits.ToPixels(main_window_layout::kWidth, main_window_layout::kHeight));
    layout->addWidget(client, 0, Qt::AlignLeft | Qt::AlignTop);
    for (const ControlSpec& spec : main_window_layout::Controls()) {
        CreateControl(spec, client, main_window_layout::kUnits, m_controls);
    }
    m_display = m_controls.FindAs<DisplayControl>(IDC_DISPLAY);
}

void CVoltaryxv1Dlg::WireControls() {
    for (const function_rows::FunctionRow& row : function_rows::Rows()) {
        const int function = row.code;
        connect(m_controls.FindAs<QAbstractButton>(row.button), &QAbstractButton::clicked, this,
                [this, function] { OnFunction(function); });
    }
    for (const ControlHandler& c : kButtonHandlers) {
        const Handler handler = c.handler;
        connect(m_controls.FindAs<QAbstractButton>(c.id), &QAbstractButton::clicked, this,
                [this, handler] { (this->*handler)(); });
    }
    for (const ControlHandler& c : kSelChangeHandlers) {
        const Handler handler = c.handler;
        connect(m_controls.FindAs<QComboBox>(c.id), &QComboBox::activated, this,
                [this, handler] { (this->*handler)(); });
    }
    for (const ControlHandler& c : kEditChangeHandlers) {
        const Handler handler = c.handler;
        connect(m_controls.FindAs<QLineEdit>(c.id), &QLineEdit::textChanged, this,
                [this, handler] { (this->*handler)(); });
    }
    m_controls.FindAs<DropDownComboBox>(IDC_DUAL_LIST)->SetDropDownHandler([this] { OnDualDropDown(); });
}

void CVoltaryxv1Dlg::OnFunction(int function) { control::PressFunction(m_controls, function); }

void CVoltaryxv1Dlg::OnCreate() {
    // Record > Stop, by its position in the second pop-up.
    m_popups[1]->actions().at(1)->setEnabled(false);
}

void CVoltaryxv1Dlg::OnInitDialog() {
    // A Linux desktop offers no application-owned system menu, so there is no About entry
    // there; the menu bar's About item shows the same Help box.
    setWindowIcon(m_hIcon);
    InstallCrashHandler();
    SetCrashCleanup(&visa::GiveBackHeldPorts);
    InstallLinkMessageBox(this);
    InstallDiagnosticsLog();
    m_font = MakeCaptionFont();
    for (int id :
         {IDC_RANGE_LABEL, IDC_SPEED_LABEL, IDC_FILTER_LABEL, IDC_INPUTZ_LABEL, IDC_REL_LABEL, IDC_SAMPLES_LABEL,
          IDC_MAX_LABEL, IDC_MIN_LABEL, IDC_AVER_LABEL, IDC_REL_VALUE_LABEL, IDC_DUAL_LABEL}) {
        m_controls.Find(id)->setFont(m_font);
    }
    m_font1 = MakeListFont();
    for (int id : {IDC_RANGE, IDC_SPEED, IDC_FILTER, IDC_INPUTZ, IDC_REL, IDC_DUAL_LIST, IDC_HIGH_LIMIT, IDC_LOW_LIMIT,
                   IDC_SAMPLES, IDC_MAX, IDC_MIN, IDC_AVER, IDC_REL_VALUE}) {
        QWidget* control = m_controls.Find(id);
        control->setFont(m_font1);
        if (qobject_cast<QComboBox*>(control)) FitComboHeight(control);
    }
    ResetMeasurementControls(m_controls);
}

QMenu* CVoltaryxv1Dlg::Popup(int position) const {
    return position >= 0 && position < 3 ? m_popups[position] : nullptr;
}

QAction* CVoltaryxv1Dlg::MenuItem(int commandId) const {
    auto it = m_menuItems.find(commandId);
    return it == m_menuItems.end() ? nullptr : it->second;
}

void CVoltaryxv1Dlg::OnInitMenuPopup(QMenu* popup) {
    ApplyRecordMenuRule();
    // The command-update pass a dialog lacks: each item with an update handler is set by
    // it; the others keep their state.
    for (QAction* item : popup->actions()) {
        if (item->isSeparator() || item->menu() != nullptr) continue;
        auto it = m_updateHandlers.find(item->data().toInt());
        if (it != m_updateHandlers.end()) (this->*(it->second))(item);
    }
}

void CVoltaryxv1Dlg::OnUpdateConnect(QAction* item) { item->setEnabled(ConnectMenuDisabled == 0); }

void CVoltaryxv1Dlg::OnAbout() {
    CMyHelpDlg help(this);
    platform::RunModal(help);
}

void CVoltaryxv1Dlg::OnHelp() {}

void CVoltaryxv1Dlg::OnTrendChart() {
    if (m_trend == nullptr) {
        // A top-level window of its own, as the record settings are: a box or dialog the
        // main window owns disables the main window only, not the chart.
        m_trend = new TrendWindow(trend::Store(), nullptr);
        TrendWindow* trend = m_trend;
        connect(this, &QObject::destroyed, trend, [trend] { delete trend; });
    }
    m_trend->show();
    m_trend->raise();
    m_trend->activateWindow();
}

void CVoltaryxv1Dlg::OnTimer(int id) {
    if (id == kRecordStartTimer) OnRecordStartTimer();
    OnPollTimer(m_controls, m_timers, id);
}

bool CVoltaryxv1Dlg::event(QEvent* e) {
    if (platform::PostedMessageEvent::Is(e)) {
        auto* posted = static_cast<platform::PostedMessageEvent*>(e);
        const unsigned message = posted->message();
        platform::ReplyRecordPtr record = posted->TakeRecord();
        if (message == WM_RECORD_DATA) OnRecordData(std::move(record));
        else m_handlers->Dispatch(message, std::move(record));
        return true;
    }
    return QDialog::event(e);
}
