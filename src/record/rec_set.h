#pragma once
// MyRecSet, "Record Setting": the modeless window in which the user chooses how readings
// are recorded (one on request, continuously, or a number of points at an interval) and
// the decimal comma. It keeps request flags and counters that the recording engine reads
// on every reading; it never talks to the meter. Closing it hides it; in manual mode the
// close also finishes the working file under its final name.
#include <QDialog>
#include <string>

#include "platform/control_registry.h"
#include "platform/window_timers.h"

class QLineEdit;

class MyRecSet : public QDialog {
    Q_OBJECT
public:
    explicit MyRecSet(QWidget* parent = nullptr);
    ~MyRecSet() override;

    platform::ControlRegistry& Controls() { return m_controls; }
    platform::WindowTimers& Timers() { return m_timers; }

    // What Record > Save does to the dialog for a new recording into filePath: requests,
    // tick and counters cleared, mode "Automatic Recording" with sub-mode "default", the
    // automatic controls, interval "300"; then shown.
    void ResetForRecording(const std::string& filePath);

    void OnManualRecording();
    void OnAutomaticRecording();
    void OnDefault();
    void OnConfiguration();
    void OnRecordOne();  // also the Enter key, anywhere in the dialog
    void OnStartRecord();
    void OnDecimalComma();
    void OnTimer(int id);
    void OnClose();

    int m_autoMode = 1;          // 1 "Automatic Recording", 0 "Manual Recording"
    int m_manualClosed = 0;      // a manual close went on to rename; cleared by the menu update
    int m_defaultSub = 1;        // 1 "default", 0 "Configuration"
    int m_recordOneCount = 0;    // Record One requests since Record > Save
    int m_recordOnePending = 0;  // a Record One waits for the next reading
    int m_defaultAutoOn = 0;     // continuous recording requested
    int m_configAutoOn = 0;      // configured recording requested
    int m_points = 0;            // points of a configured recording
    int m_intervals = 0;         // its interval in ms; also sets the rotation span
    int m_tick = 0;              // the interval timer fired: record the next reading
    int m_sampleCount = 0;       // tick counter of a configured recording
    std::string m_filePath;      // the working file of the recording
    QLineEdit* m_pointsEdit = nullptr;
    QLineEdit* m_intervalEdit = nullptr;
    int m_decimalComma = 0;  // 1: values recorded with a decimal comma

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;  // Esc: the same as the close box
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WireControls();
    void SetModeChecks(int checkedManual, int checkedAuto, int checkedDefault, int checkedConfig);
    void EnableAutomaticControls(bool configuration);
    void ApplyDecimalCheck();
    void DoDataExchange();

    platform::ControlRegistry m_controls;
    platform::WindowTimers m_timers;
};
