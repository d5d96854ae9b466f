#pragma once
// Where the program draws what a person clicks: twins of its windows, built in this
// process from the same classes and layout tables (offscreen, at the same 96 dpi and with
// the same fonts), give each control's place relative to its window's top-left corner.
// Added to a window's place on the X screen, that is where the real control is drawn.
#include <QPoint>
#include <QSize>
#include <QString>
#include <memory>

class CMyHelpDlg;
class CMySelecConnecDlg;
class CVoltaryxv1Dlg;
class MyRecSet;
class QWidget;
class TrendWindow;

namespace e2e {

class WindowMap {
public:
    WindowMap();
    ~WindowMap();

    QSize MainSize() const;
    QPoint MainControl(int id) const;       // a control of the main window, by its ID
    QPoint MenuTitle(int commandId) const;  // the bar title of the pop-up holding the item
    QPoint MenuItem(int commandId) const;   // the item inside its open pop-up

    QSize ConnectionSize() const;
    QPoint ConnectionControl(int id) const;
    QPoint AddressField(int index) const;  // 0..3, the fields of the IP address control

    QSize RecSetSize() const;
    QPoint RecSetControl(int id) const;

    QSize TrendSize() const;
    QPoint TrendButton(const QString& caption) const;

    QSize HelpSize() const;
    QPoint HelpOk() const;

    // A message box of the program showing text: its size and its OK button.
    static QSize BoxSize(const QString& text);
    static QPoint BoxOk(const QString& text);

private:
    std::unique_ptr<CVoltaryxv1Dlg> main_;
    std::unique_ptr<CMySelecConnecDlg> connection_;
    std::unique_ptr<MyRecSet> recSet_;
    std::unique_ptr<TrendWindow> trend_;
    std::unique_ptr<CMyHelpDlg> help_;
};

// The centre of w, relative to its window.
QPoint CentreInWindow(const QWidget* w);

}  // namespace e2e
