#pragma once
// Dialogs are laid out from tables of controls in dialog units; each dialog maps its
// units to pixels with its own factors (they follow the dialog's font, as dialog units do).
#include <QFont>
#include <QRect>

#include "platform/control_registry.h"

class QWidget;

struct DialogUnits {
    double fx;  // pixels per horizontal dialog unit
    double fy;  // pixels per vertical dialog unit
    QRect ToPixels(int x, int y, int w, int h) const;
    QSize ToPixels(int w, int h) const;
};

enum class ControlKind {
    Label,  // static text
    HLine,  // static separator lines
    VLine,
    ListCombo,  // drop-down list
    EditCombo,  // drop-down combo box with an edit field (typed text is ignored)
    Edit,
    ReadOnlyEdit,
    XPButton,  // owner-drawn push button
    PushButton,
    AutoRadio,  // checks itself and clears the other radio buttons of its dialog
    Radio,      // checked only by the program
    // Made by the dialog that has one (OwnKindMaker), from a layer above this one.
    IpAddress,
    Display,  // the drawn main display
};

// The ID of a control nobody addresses; it is not added to the registry.
constexpr int IDC_STATIC = 0;

struct ControlSpec {
    int id;  // IDC_STATIC: a control nobody addresses
    ControlKind kind;
    int x, y, w, h;       // dialog units
    const char* caption;  // code page 936 bytes
    // What assistive tools (and the end-to-end tests) call a control without a caption;
    // a captioned control goes by its caption.
    const char* accessibleName = nullptr;
};

// Makes the control of a kind the dialog brings itself (IpAddress, Display) on parent.
using OwnKindMaker = QWidget* (*)(ControlKind kind, QWidget* parent);

// Creates the control at its place on parent; a control with an id is added to controls.
// A table with an IpAddress or Display control needs makeOwn.
QWidget* CreateControl(const ControlSpec& spec, QWidget* parent, const DialogUnits& units,
                       platform::ControlRegistry& controls, OwnKindMaker makeOwn = nullptr);

// A dialog's font: face where it is installed, otherwise a metric-compatible sans (the
// fall-back fontconfig picks for a CJK face is a wide serif that overruns the controls).
QFont DialogFont(const char* face, int pixelSize);

// A combo box's closed height follows its font: fit it once the font is set.
void FitComboHeight(QWidget* combo);
