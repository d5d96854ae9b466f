#pragma once
// CVoltaryxv1Dlg: the program's one main window. It holds every control of the meter's
// front panel, the menu bar, the timers, and receives the replies the workers post.
#include <QDialog>
#include <QFont>
#include <QIcon>
#include <map>
#include <memory>

#include "enter_esc_filter.h"
#include "platform/control_registry.h"
#include "platform/reply_record.h"
#include "platform/window_post.h"
#include "platform/window_timers.h"

class AcquisitionHandlers;
class DisplayControl;
class MyRecSet;
class QAction;
class QMenu;
class QMenuBar;
class TrendWindow;

class CVoltaryxv1Dlg : public QDialog {
    Q_OBJECT
public:
    explicit CVoltaryxv1Dlg(QWidget* parent = nullptr);
    ~CVoltaryxv1Dlg() override;

    platform::ControlRegistry& Controls() { return m_controls; }
    platform::WindowTimers& Timers() { return m_timers; }
    platform::WindowHandle Handle() const { return m_handle; }
    DisplayControl* Display() const { return m_display; }
    QMenuBar* MenuBar() const { return m_menuBar; }
    // The menu bar's pop-ups by position: 0 "Control", 1 "Record", 2 "View".
    QMenu* Popup(int position) const;
    // A menu item by its command ID (nullptr for an unknown ID).
    QAction* MenuItem(int commandId) const;
    const QFont& Font() const { return m_font; }
    const QFont& Font1() const { return m_font1; }

    // Menu commands and their updates.
    void OnConnect();
    void OnAbout();
    void OnHelp();
    // View > Trend chart: opens the one "Trend" window, or brings it to the front.
    void OnTrendChart();
    TrendWindow* Trend() const { return m_trend; }
    void OnInitMenuPopup(QMenu* popup);
    void OnUpdateConnect(QAction* item);
    void OnRecordSave();
    void OnRecordStop();
    void OnDeviceDataExport();
    void OnUpdateRecordSave(QAction* item);
    void OnUpdateRecordStop(QAction* item);
    void OnUpdateDeviceDataExport(QAction* item);

    // Timers and the posted replies.
    void OnTimer(int id);
    void OnRecordStartTimer();
    int OnRecordData(platform::ReplyRecordPtr record);

    // A function button (the rows name each function's button): its function code.
    void OnFunction(int function);
    // Parameter row, Run/Stop, dual display, math, limits and statistics.
    void OnRangeChange();
    void OnSpeedChange();
    void OnFilterChange();
    void OnInputZChange();
    void OnRelChange();
    void OnRunStop();
    void OnDual();
    void OnDualSelChange();
    void OnDualDropDown();
    void OnMath();
    void OnLimits();
    void OnStatistics();
    void OnLowLimitChange();
    void OnHighLimitChange();

protected:
    bool event(QEvent* e) override;

private:
    void BuildMenu();
    void BuildControls();
    void WireControls();
    void OnCreate();
    void OnInitDialog();
    void ApplyRecordMenuRule();

    platform::ControlRegistry m_controls;
    platform::WindowTimers m_timers;
    EnterEscFilter m_keyFilter;
    QIcon m_hIcon;
    DisplayControl* m_display = nullptr;
    std::unique_ptr<AcquisitionHandlers> m_handlers;
    platform::WindowHandle m_handle = platform::kNoWindow;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_popups[3] = {nullptr, nullptr, nullptr};
    std::map<int, QAction*> m_menuItems;
    std::map<int, void (CVoltaryxv1Dlg::*)(QAction*)> m_updateHandlers;
    QFont m_font;
    QFont m_font1;
    MyRecSet* m_pRecSet = nullptr;   // the record settings dialog, created by Record > Save
    TrendWindow* m_trend = nullptr;  // created by View > Trend chart
};
