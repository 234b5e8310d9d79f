#pragma once
// The editor's fault handler: on a fatal signal it writes a recovery copy of the open
// design next to it ("NAME.ui.recovered") and a short report with a backtrace into the
// user's cache folder, prints "Fatal Error" and ends the program. The next start offers
// the recovery copy.

#include <string>

class CEditorCore;

// Installs the handler for core (once; later calls replace the core).
void YOXInstallCrashGuard(CEditorCore* core, const std::string& reportFolder);
