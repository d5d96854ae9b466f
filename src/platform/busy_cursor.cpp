/*
 * Pushes and pops entries on Qt's stack of override cursors, one pair per object, so the scopes
 * must nest.
 */
#include "busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

BusyCursor::BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

BusyCursor::~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }

// Remembers whether it pushed, so the destructor does not pop an entry of another scope.
NormalCursor::NormalCursor() : pushed_(QGuiApplication::overrideCursor() != nullptr) {
    if (pushed_) QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
}

NormalCursor::~NormalCursor() {
    if (pushed_) QGuiApplication::restoreOverrideCursor();
}

}  // namespace platform
