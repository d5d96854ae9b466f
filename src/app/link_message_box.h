#pragma once
// The link layer's messages to the user, shown as the program's message box (OK button,
// the application's name as caption).

class QWidget;

// Sets the link message hook; the main window calls it as it initialises. A box shown on
// the window's thread is owned by that window, as the framework's message box is by the
// program's main window: it disables the window (and only it) while it waits.
void InstallLinkMessageBox(QWidget* mainWindow);
