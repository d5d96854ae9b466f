/*
 * Builds offscreen twins of the program's windows and reads sizes and click points from their
 * laid-out widgets. The constructor shows each twin once, and the queries then measure the same
 * live widgets, while message boxes are built afresh for each question. Points are relative to the
 * window that holds the control, so a caller adds that window's place on the screen. A
 * QApplication must exist before a map is made.
 */
#include "window_map.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include "app/command_ids.h"
#include "app/connection_dialog.h"
#include "app/connection_dialog_ids.h"
#include "app/help_box.h"
#include "app/ip_address_control.h"
#include "app/main_window.h"
#include "record/rec_set.h"
#include "trend/chart/trend_window.h"
#include "trend/trend_store.h"

namespace e2e {
namespace {

// Shown offscreen, so that layouts and style have placed every child.
template <typename W>
void Place(W& w) {
    w.show();
    w.ensurePolished();
}

// Looks through the three pop-ups for the command's action. Null means that the item is in none of
// them, which MenuTitle takes to mean that it sits on the bar itself.
QMenu* PopupOf(const CVoltaryxv1Dlg& main, int commandId) {
    QAction* item = main.MenuItem(commandId);
    for (int i = 0; i < 3; ++i) {
        if (main.Popup(i)->actions().contains(item)) return main.Popup(i);
    }
    return nullptr;
}

}  // namespace

// Mapping to the top-level window also covers controls nested in other widgets. An 80x20 button
// placed directly in its window at (100, 50) has its own centre at (39, 9), which gives (139, 59).
// w must not be null.
QPoint CentreInWindow(const QWidget* w) { return w->mapTo(w->window(), w->rect().center()); }

WindowMap::WindowMap()
    : main_(std::make_unique<CVoltaryxv1Dlg>()),
      connection_(std::make_unique<CMySelecConnecDlg>(nullptr)),
      recSet_(std::make_unique<MyRecSet>(nullptr)),
      trend_(std::make_unique<TrendWindow>(trend::Store(), nullptr)),
      help_(std::make_unique<CMyHelpDlg>(nullptr)) {
    Place(*main_);
    Place(*connection_);
    Place(*recSet_);
    Place(*trend_);
    Place(*help_);
}

// Defined here because destroying the unique_ptr members needs the complete window types, which
// the header only forward-declares.
WindowMap::~WindowMap() = default;

QSize WindowMap::MainSize() const { return main_->size(); }
QPoint WindowMap::MainControl(int id) const { return CentreInWindow(main_->Controls().Find(id)); }

QPoint WindowMap::MenuTitle(int commandId) const {
    QMenuBar* bar = main_->MenuBar();
    QMenu* popup = PopupOf(*main_, commandId);
    QAction* title = popup != nullptr ? popup->menuAction() : main_->MenuItem(commandId);
    return bar->mapTo(main_.get(), bar->actionGeometry(title).center());
}

QPoint WindowMap::MenuItem(int commandId) const {
    QMenu* popup = PopupOf(*main_, commandId);
    if (popup == nullptr) return {};
    // A pop-up that has not been shown has no settled layout, so it is polished and sized before
    // its item is measured. The point is relative to the pop-up, not to the main window as in
    // MenuTitle.
    popup->ensurePolished();
    popup->adjustSize();
    return popup->actionGeometry(main_->MenuItem(commandId)).center();
}

QSize WindowMap::ConnectionSize() const { return connection_->size(); }
QPoint WindowMap::ConnectionControl(int id) const { return CentreInWindow(connection_->Controls().Find(id)); }

QPoint WindowMap::AddressField(int index) const {
    const QList<QLineEdit*> fields =
        connection_->Controls().Find(IDC_ADDRESS)->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
    // The index must name an existing field: value() gives null past the end of the list, and
    // CentreInWindow dereferences it.
    return CentreInWindow(fields.value(index));
}

QSize WindowMap::RecSetSize() const { return recSet_->size(); }
QPoint WindowMap::RecSetControl(int id) const { return CentreInWindow(recSet_->Controls().Find(id)); }

QSize WindowMap::TrendSize() const { return trend_->size(); }
QPoint WindowMap::TrendButton(const QString& caption) const { return CentreInWindow(trend_->Button(caption)); }

QSize WindowMap::HelpSize() const { return help_->size(); }
QPoint WindowMap::HelpOk() const { return CentreInWindow(help_->findChild<QPushButton*>()); }

namespace {
// The program's box: no icon, the application name as caption, one OK button.
std::unique_ptr<QMessageBox> TwinBox(const QString& text) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QStringLiteral("multavi"), text, QMessageBox::Ok);
    Place(*box);
    return box;
}
}  // namespace

QSize WindowMap::BoxSize(const QString& text) { return TwinBox(text)->size(); }
QPoint WindowMap::BoxOk(const QString& text) {
    // The box is held in a local so that its button is still alive while it is measured.
    const auto box = TwinBox(text);
    return CentreInWindow(box->button(QMessageBox::Ok));
}

}  // namespace e2e
