/*
 * Installs a handler for fatal signals that writes a crash report and tries to save a recovery
 * copy of the open design. The installer stores the core and the report path in globals, and the
 * handler reads only those. The handler restores the default action, truncates the report, writes
 * the signal name and a backtrace, saves the recovery copy when a file is open, reports to stderr
 * and ends with _exit(1).
 */
#include "YOXCrashGuard.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "core/CEditorCore.h"

namespace {

CEditorCore* g_pCore = nullptr;
// An empty first byte means there is no report path, and the handler then writes only to stderr.
char g_report[4096] = {};

void WriteText(int fd, const char* text) {
    if (fd >= 0 && text) {
        ssize_t n = ::write(fd, text, std::strlen(text));
        (void)n;
    }
}

void OnFatalSignal(int sig) {
    // Only once: a fault inside the handler ends the program at once.
    signal(sig, SIG_DFL);
    // The report is created readable by its owner only.
    const int fd = g_report[0] ? ::open(g_report, O_WRONLY | O_CREAT | O_TRUNC, 0600) : -1;
    WriteText(fd, "OrvoTool ended on signal ");
    WriteText(fd, strsignal(sig));
    WriteText(fd, "\n");
    void* frames[64];
    const int count = backtrace(frames, 64);
    if (fd >= 0) backtrace_symbols_fd(frames, count, fd);
    // Saving the design here is best effort: the tree may be damaged by the fault itself.
    if (g_pCore && !g_pCore->GetCurrentFile().empty()) {
        const std::string path = YOXRecoveryPath(g_pCore->GetCurrentFile());
        if (g_pCore->WriteRecoveryCopy(path)) {
            WriteText(fd, "recovery copy: ");
            WriteText(fd, path.c_str());
            WriteText(fd, "\n");
        }
    }
    if (fd >= 0) ::close(fd);
    WriteText(2, "Fatal Error\n");
    if (g_report[0]) {
        WriteText(2, "report: ");
        WriteText(2, g_report);
        WriteText(2, "\n");
    }
    // _exit skips atexit handlers and destructors.
    _exit(1);
}

}  // namespace

void YOXInstallCrashGuard(CEditorCore* core, const std::string& reportFolder) {
    g_pCore = core;
    std::error_code ec;
    std::filesystem::create_directories(reportFolder, ec);
    const std::string report = reportFolder + "/orvotool-crash.txt";
    // At most 4095 bytes are copied and the last byte is never written, so the path is always
    // terminated; a longer path is cut short.
    std::strncpy(g_report, report.c_str(), sizeof g_report - 1);
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS})
        signal(sig, OnFatalSignal);
}
