/*
 * Keeps four line edits and the widget's window title in step as one dotted address. A change in a
 * field rewrites the title, and a title set from outside comes back through changeEvent into
 * SetAddress. The edit handler and the event filter share advancedTo_, which tells a dot typed
 * just after an automatic move from one that should move on itself.
 */
#include "ip_address_control.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <algorithm>

IpAddressControl::IpAddressControl(QWidget* parent) : QWidget(parent) {
    // 0..255 without a sign or spaces; leading zeros as the user types them.
    static const QRegularExpression kOctet(QStringLiteral("^(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[0-9]{1,2})?$"));
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        auto* field = new QLineEdit(this);
        field->setValidator(new QRegularExpressionValidator(kOctet, field));
        field->setMaxLength(3);
        field->setAlignment(Qt::AlignCenter);
        field->setFrame(false);
        field->installEventFilter(this);
        const int index = static_cast<int>(i);
        connect(field, &QLineEdit::textEdited, this, [this, index](const QString& text) {
            // textEdited comes before textChanged: bring the window text up to date first.
            setWindowTitle(QString::fromStdString(Address()));
            if (onFieldChanged_) onFieldChanged_();
            // Typing 192 in field 0 moves to field 1 and sets advancedTo_ to 1; field 3 has no
            // next field.
            if (text.size() == 3 && index < 3) {
                FocusField(index + 1);
                advancedTo_ = index + 1;
            }
        });
        connect(field, &QLineEdit::textChanged, this, [this] { setWindowTitle(QString::fromStdString(Address())); });
        fields_[i] = field;
    }
    setWindowTitle(QString::fromStdString(Address()));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

std::string IpAddressControl::Address() const {
    std::string dotted;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (i > 0) dotted += '.';
        const QString text = fields_[i]->text();
        // The number conversion drops a leading zero: "07" gives "7".
        dotted += text.isEmpty() ? std::string("0") : std::to_string(text.toInt());
    }
    return dotted;
}

void IpAddressControl::SetAddress(const std::string& dotted) {
    const QStringList parts = QString::fromStdString(dotted).split('.');
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        QString part = static_cast<qsizetype>(i) < parts.size() ? parts[static_cast<qsizetype>(i)] : QString();
        int pos = 0;
        if (fields_[i]->validator()->validate(part, pos) != QValidator::Acceptable) part.clear();
        fields_[i]->setText(part);
    }
}

void IpAddressControl::FocusField(int index) {
    QLineEdit* field = fields_[static_cast<std::size_t>(index)];
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
}

bool IpAddressControl::eventFilter(QObject* watched, QEvent* event) {
    const auto it = std::find(fields_.begin(), fields_.end(), watched);
    if (it == fields_.end()) return QWidget::eventFilter(watched, event);
    const int index = static_cast<int>(it - fields_.begin());
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Read before the next line clears it. Keys without text, such as Shift, leave the mark in
        // place.
        const bool justAdvanced = advancedTo_ == index;
        if (!key->text().isEmpty()) advancedTo_ = -1;
        if (key->text() == QLatin1String(".")) {
            if (!justAdvanced && index < 3 && !(*it)->text().isEmpty()) FocusField(index + 1);
            // The dot is consumed even when the focus stays, as in a blank field.
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        // Entering a field selects it, so typing replaces the old number.
        QLineEdit* field = *it;
        // Deferred until the field has handled the focus event and any mouse press behind it,
        // which would clear the selection.
        QTimer::singleShot(0, field, [field] { field->selectAll(); });
    }
    return QWidget::eventFilter(watched, event);
}

void IpAddressControl::changeEvent(QEvent* event) {
    // Titles set by the fields already equal Address(), which ends the loop between title and
    // fields.
    if (event->type() == QEvent::WindowTitleChange && windowTitle().toStdString() != Address()) {
        SetAddress(windowTitle().toStdString());
    }
    QWidget::changeEvent(event);
}

void IpAddressControl::resizeEvent(QResizeEvent*) {
    // Four equal fields with a dot between each pair, inside the one-pixel frame.
    const int dotWidth = fontMetrics().horizontalAdvance('.') + 2;
    // With width 130 and dotWidth 6, each field gets (130 - 2 - 18) / 4 = 27 pixels, and the 2
    // left over stay at the right.
    const int fieldWidth = (width() - 2 - 3 * dotWidth) / 4;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i]->setGeometry(1 + static_cast<int>(i) * (fieldWidth + dotWidth), 1, fieldWidth, height() - 2);
    }
}

void IpAddressControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Text));
    for (std::size_t i = 0; i + 1 < fields_.size(); ++i) {
        const QRect f = fields_[i]->geometry();
        // QRect::right() is the last pixel inside the field, so the gap starts one further on.
        p.drawText(QRect(f.right() + 1, 0, fields_[i + 1]->x() - f.right() - 1, height()), Qt::AlignCenter,
                   QStringLiteral("."));
    }
}
