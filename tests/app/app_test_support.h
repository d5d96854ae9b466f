#pragma once
// Shared pieces of the window tests: the application object, bounded event pumping, a
// clean process state, and answering the connection dialog while it runs modally.
#include <gtest/gtest.h>
#include <stdlib.h>
#include "support/message_box_recorder.h"
#include "support/qt_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "acquire/pollers.h"
#include "app/connection_dialog.h"
#include "app/connection_dialog_ids.h"
#include "app/crash_handler.h"
#include "app/ip_address_control.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "common/process_state.h"
#include "common/shared_state.h"
#include "link/lan_link.h"
#include "link/visa/visa_config.h"
#include "link/visa_session.h"
#include "link/visa_state.h"
#include "platform/message_box.h"

namespace app_test {

inline QApplication& App() {
    QApplication& app = test_support::App();
    // The window installs the crash handler; a crashing test must not wait for a box
    // nobody can see.
    SetFatalBoxCommandForTest("");
    return app;
}

using test_support::PumpFor;
using test_support::PumpUntil;

// A fresh directory of its own (tests of one program run in parallel).
inline std::string UniqueDir(const std::string& prefix) {
    std::string pattern = ::testing::TempDir() + prefix + "_XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : ::testing::TempDir() + prefix;
}

// The main window of the running program (CVoltaryxv1App::InitInstance): it runs without a
// modal loop, as the shown top-level window; nullptr until it is up.
inline CVoltaryxv1Dlg* ShownMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dlg = qobject_cast<CVoltaryxv1Dlg*>(w); dlg != nullptr && dlg->isVisible()) return dlg;
    }
    return nullptr;
}

using test_support::MessageBoxRecorder;

// The process as at program start (the one reset), with the short reconnect pause the
// window tests use. False when a poller was still running.
inline bool ResetProcessState() {
    const bool stopped = ResetProcessStateForTest();
    SetReconnectPauseMsForTest(1);
    return stopped;
}

// A user's click on a control of the connection dialog.
inline void Click(CMySelecConnecDlg& dlg, int id) { dlg.Controls().FindAs<QAbstractButton>(id)->click(); }

// Types a dotted address into the dialog's address fields (IDC_ADDRESS) as a user would,
// replacing each field's text.
inline void TypeAddress(CMySelecConnecDlg& dlg, const QString& dotted) {
    auto* ip = dlg.Controls().FindAs<IpAddressControl>(IDC_ADDRESS);
    const QStringList parts = dotted.split('.');
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        ip->Field(i)->selectAll();
        QTest::keyClicks(ip->Field(i), parts[i]);
    }
}

// The answer that connects over LAN to 127.0.0.1: "Via LAN", the address, OK.
inline void AnswerLan(CMySelecConnecDlg& dlg) {
    Click(dlg, IDC_VIA_LAN);
    TypeAddress(dlg, QStringLiteral("127.0.0.1"));
    Click(dlg, IDC_OK);
}

// Runs answer on the connection dialog once it is open and modal (within timeoutMs);
// returns a flag that tells whether it was found.
inline std::shared_ptr<bool> AnswerConnectionDialog(const std::function<void(CMySelecConnecDlg&)>& answer,
                                                    int timeoutMs = 5000) {
    auto found = std::make_shared<bool>(false);
    auto* poll = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, found, started, timeoutMs, answer] {
        auto* dialog = qobject_cast<CMySelecConnecDlg*>(QApplication::activeModalWidget());
        if (dialog != nullptr && dialog->isVisible()) {
            *found = true;
            poll->stop();
            poll->deleteLater();
            answer(*dialog);
        } else if (started->elapsed() > timeoutMs) {
            // Whatever is modal now would hold the test forever: close it.
            poll->stop();
            poll->deleteLater();
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        }
    });
    poll->start(10);
    return found;
}

}  // namespace app_test
