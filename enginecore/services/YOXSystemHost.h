#pragma once
// What the system APIs of scripts ask of the host: the screen's DPI, file dialogs and
// starting programs. Hosts install their answers once per process; tests install fakes.
// Each setter returns the previous hook; an empty hook restores the default.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// ---- DPI. Default: none, so YOXGetHostDPI answers 163.
using YOXHostDPIFn = std::function<int()>;
YOXHostDPIFn YOXSetHostDPIQuery(YOXHostDPIFn query);
// The host's answer when it is positive, else 163.
int YOXGetHostDPI();

// ---- File dialogs. Default: none (no dialog is shown).
struct YOXFileDialogRequest {
    // (description, patterns) pairs, patterns separated by ";" ("*.jpg;*.png").
    std::vector<std::pair<std::string, std::string>> filters;
    // Option bits of the dialog (the Windows OFN_* values scripts pass).
    uint32_t options = 0;
};
// Open-file dialog flags that hooks may honour.
constexpr uint32_t kYOXOfnPathMustExist = 0x800;
constexpr uint32_t kYOXOfnFileMustExist = 0x1000;
constexpr uint32_t kYOXOfnExplorer = 0x80000;

// Shows an open-file dialog on the engine thread; the chosen path, or none.
using YOXFileDialogFn = std::function<std::optional<std::string>(const YOXFileDialogRequest&)>;
YOXFileDialogFn YOXSetFileDialogHook(YOXFileDialogFn hook);
// Runs the installed dialog; none without a hook.
std::optional<std::string> YOXShowOpenFileDialog(const YOXFileDialogRequest& request);

// Filters in the double-NUL form "Text\0*.txt\0All\0*.*\0\0" (a missing final NUL is
// accepted; a description without patterns is dropped).
std::vector<std::pair<std::string, std::string>> YOXParseFileFilter(std::string_view text);

// ---- Starting programs. argv[0] is the program, found through PATH; the arguments are
// passed as they are (no shell). The default starts the program detached and does not
// wait for it. Returns whether it started.
using YOXLaunchFn = std::function<bool(const std::vector<std::string>& argv)>;
YOXLaunchFn YOXSetProcessLauncher(YOXLaunchFn launcher);
bool YOXLaunchDetached(const std::vector<std::string>& argv);
// The default launcher (ignores the installed one).
bool YOXSpawnDetached(const std::vector<std::string>& argv);
