/*
 * Builds a dialog's controls from table entries. A factory picks the Qt widget for the kind,
 * handing the kinds it cannot make to the caller's function; CreateControl then places the widget
 * in pixels, names it and registers it under its id. Steps that adjust the size come in a fixed
 * order, since later ones replace what earlier ones set.
 */
#include "dialog_layout.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "drop_down_combo.h"
#include "platform/text_codec.h"
#include "xp_button.h"

QRect DialogUnits::ToPixels(int x, int y, int w, int h) const {
    return QRect(static_cast<int>(std::lround(x * fx)), static_cast<int>(std::lround(y * fy)),
                 static_cast<int>(std::lround(w * fx)), static_cast<int>(std::lround(h * fy)));
}

QSize DialogUnits::ToPixels(int w, int h) const { return ToPixels(0, 0, w, h).size(); }

namespace {

QWidget* MakeWidget(ControlKind kind, const QString& caption, QWidget* parent, OwnKindMaker makeOwn) {
    switch (kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(caption, parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // as a static text control draws
        return label;
    }
    case ControlKind::HLine:
    case ControlKind::VLine: {
        auto* line = new QFrame(parent);
        line->setFrameShape(kind == ControlKind::HLine ? QFrame::HLine : QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    case ControlKind::ListCombo:
    case ControlKind::EditCombo: {
        auto* combo = new DropDownComboBox(parent);
        if (kind == ControlKind::EditCombo) {
            combo->setEditable(true);
            // Pressing Enter in the edit field must not add the typed text to the list.
            combo->setInsertPolicy(QComboBox::NoInsert);
        }
        return combo;
    }
    case ControlKind::Edit:
    case ControlKind::ReadOnlyEdit: {
        auto* edit = new QLineEdit(parent);
        edit->setReadOnly(kind == ControlKind::ReadOnlyEdit);
        return edit;
    }
    case ControlKind::XPButton: return new CXPButton(caption, parent);
    case ControlKind::PushButton: return new QPushButton(caption, parent);
    case ControlKind::AutoRadio:
    case ControlKind::Radio: {
        // Exclusivity is the dialog's business (one radio is checked only by the
        // program), so Qt's own grouping is off.
        auto* radio = new QRadioButton(caption, parent);
        radio->setAutoExclusive(false);
        return radio;
    }
    case ControlKind::IpAddress:
    case ControlKind::Display: return makeOwn(kind, parent);
    }
    // Each listed kind returns above; with no default case, a compiler can warn when a new kind is
    // not handled.
    return nullptr;
}

}  // namespace

QWidget* CreateControl(const ControlSpec& spec, QWidget* parent, const DialogUnits& units,
                       platform::ControlRegistry& controls, OwnKindMaker makeOwn) {
    const QString caption = spec.caption ? platform::LocalToQString(spec.caption) : QString();
    QWidget* w = MakeWidget(spec.kind, caption, parent, makeOwn);
    QRect r = units.ToPixels(spec.x, spec.y, spec.w, spec.h);
    // The display is as large as the picture it shows, whatever the table says.
    if (spec.kind == ControlKind::Display) r.setSize(w->size());
    // A sunken line is a dark and a light row side by side, so it needs two pixels even where the
    // table's height rounds to 0 or 1.
    if (spec.kind == ControlKind::HLine) r.setHeight(std::max(r.height(), 2));
    if (spec.kind == ControlKind::VLine) r.setWidth(std::max(r.width(), 2));
    w->setGeometry(r);
    if (spec.accessibleName != nullptr) w->setAccessibleName(platform::LocalToQString(spec.accessibleName));
    // Must follow setGeometry, which would put the table's height back.
    if (spec.kind == ControlKind::ListCombo || spec.kind == ControlKind::EditCombo) FitComboHeight(w);
    // Controls without an address share one id, so a lookup could not tell them apart.
    if (spec.id != IDC_STATIC) controls.Add(spec.id, w);
    return w;
}

QFont DialogFont(const char* face, int pixelSize) {
    QFont font;
    // Qt tries the families in this order and takes the first one installed.
    font.setFamilies({QString::fromUtf8(face), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    return font;
}

// The width stays as laid out; sizeHint depends on the current font, so a later font change calls
// for another fit.
void FitComboHeight(QWidget* combo) { combo->resize(combo->width(), combo->sizeHint().height()); }
