#pragma once
// A modal run as the desktop this program was written for has it: the box or dialog
// disables only its owner (and the owner's own dialogs), so the program's other top-level
// windows, such as the record settings and the trend chart, keep taking the mouse and the
// keyboard. A box without an owner disables nothing. When the run ends, the owner is the
// active window again, with the focus where it was before.
class QDialog;

namespace platform {

// Runs dialog modally to its parent window and returns its result code.
int RunModal(QDialog& dialog);

}  // namespace platform
