/*
 * Looks controls up by number in a map and turns each call into the matching Qt call, chosen by
 * the widget's actual type. An unknown id is no error: setters do nothing, and getters answer as
 * for a control that is disabled, hidden, unchecked or empty. Texts are converted here, by
 * LocalToQString on the way in and QStringToLocal on the way out. The map holds plain pointers and
 * deletes nothing, so a control must outlive its use through the registry.
 */
#include "control_registry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "text_codec.h"

namespace platform {

// Adding an id again replaces the control it stood for.
void ControlRegistry::Add(int id, QWidget* control) { controls_[id] = control; }

QWidget* ControlRegistry::Find(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void ControlRegistry::Enable(int id, bool enabled) {
    if (QWidget* w = Find(id)) w->setEnabled(enabled);
}

bool ControlRegistry::IsEnabled(int id) const {
    QWidget* w = Find(id);
    return w != nullptr && w->isEnabled();
}

void ControlRegistry::Show(int id, bool visible) {
    if (QWidget* w = Find(id)) w->setVisible(visible);
}

bool ControlRegistry::IsVisible(int id) const {
    QWidget* w = Find(id);
    // isHidden, not isVisible: a control whose window is not on screen yet would otherwise count
    // as invisible although nobody hid it.
    return w != nullptr && !w->isHidden();
}

void ControlRegistry::SetText(int id, const std::string& text) {
    const QString t = LocalToQString(text);
    QWidget* w = Find(id);
    if (auto* e = dynamic_cast<QLineEdit*>(w)) {
        // An edit control reports every write as a change, also of the text it holds.
        if (e->text() == t) emit e->textChanged(t);
        else e->setText(t);
    } else if (auto* l = dynamic_cast<QLabel*>(w)) {
        l->setText(t);
    } else if (auto* b = dynamic_cast<QAbstractButton*>(w)) {
        b->setText(t);
    } else if (auto* c = dynamic_cast<QComboBox*>(w)) {
        // A fixed list can show only its own entries: findText gives -1 for a text it does not
        // hold, which leaves nothing selected.
        if (c->isEditable()) c->setEditText(t);
        else c->setCurrentIndex(c->findText(t));
    } else if (w != nullptr) {
        // Other widgets take the text as their window title, and GetText reads it back from there.
        w->setWindowTitle(t);
    }
}

std::string ControlRegistry::GetText(int id) const {
    QWidget* w = Find(id);
    QString t;
    if (auto* e = dynamic_cast<QLineEdit*>(w)) t = e->text();
    else if (auto* l = dynamic_cast<QLabel*>(w)) t = l->text();
    else if (auto* b = dynamic_cast<QAbstractButton*>(w)) t = b->text();
    else if (auto* c = dynamic_cast<QComboBox*>(w)) t = c->currentText();
    else if (w != nullptr) t = w->windowTitle();
    return QStringToLocal(t);
}

void ControlRegistry::SetCheck(int id, int checked) {
    if (auto* b = FindAs<QAbstractButton>(id)) b->setChecked(checked != 0);
}

int ControlRegistry::GetCheck(int id) const {
    auto* b = FindAs<QAbstractButton>(id);
    return b != nullptr && b->isChecked() ? 1 : 0;
}

void ControlRegistry::ResetContent(int id) {
    if (auto* c = FindAs<QComboBox>(id)) c->clear();
}

void ControlRegistry::InsertString(int id, int position, const std::string& text) {
    auto* c = FindAs<QComboBox>(id);
    if (c == nullptr) return;
    // Positions outside the list append: with 3 entries, -1 and 7 both become 3.
    const int at = (position < 0 || position > c->count()) ? c->count() : position;
    c->insertItem(at, LocalToQString(text));
    // A list box with no selection shows nothing, as a fresh combo box does.
    if (c->count() == 1 && !c->isEditable()) c->setCurrentIndex(-1);
}

int ControlRegistry::GetCount(int id) const {
    auto* c = FindAs<QComboBox>(id);
    return c == nullptr ? 0 : c->count();
}

void ControlRegistry::SetCurSel(int id, int index) {
    // An index out of range, -1 included, leaves no entry selected.
    if (auto* c = FindAs<QComboBox>(id)) c->setCurrentIndex(index);
}

int ControlRegistry::GetCurSel(int id) const {
    auto* c = FindAs<QComboBox>(id);
    return c == nullptr ? -1 : c->currentIndex();
}

std::string ControlRegistry::GetItemText(int id, int index) const {
    auto* c = FindAs<QComboBox>(id);
    if (c == nullptr || index < 0 || index >= c->count()) return std::string();
    return QStringToLocal(c->itemText(index));
}

}  // namespace platform
