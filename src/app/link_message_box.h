#pragma once
// The link layer's messages to the user, shown as the program's message box (OK button,
// the application's name as caption).

// Sets the link message hook; the main window calls it as it initialises.
void InstallLinkMessageBox();
