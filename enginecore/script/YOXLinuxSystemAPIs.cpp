#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/YOXHostInfo.h"
#include "script/YOXServiceBindings.h"
#include "services/CYOXSystemBridge.h"
#include "services/DebugTrace.h"
#include "services/YOXMacAddress.h"
#include "services/YOXSystemHost.h"

namespace {

constexpr uint32_t kDefaultDialogOptions =
    kYOXOfnExplorer | kYOXOfnFileMustExist | kYOXOfnPathMustExist;

void GetDPI(std::string_view, std::string& buffer) {
    const int32_t dpi = YOXGetHostDPI();
    buffer.resize(4);
    for (int i = 0; i < 4; ++i)
        buffer[i] = static_cast<char>((static_cast<uint32_t>(dpi) >> (8 * i)) & 0xFF);
}

// The two-letter code for the primary language of the host's language code.
std::string LanguageCode(std::string_view host) {
    const std::string_view primary = host.substr(0, host.find_first_of("-_.@"));
    for (const char* code : {"ar", "zh", "de", "es", "fr", "hu", "it", "ja", "ko", "pt", "ru"})
        if (primary == code) return code;
    return "en";
}

void GetCurrentLanguage(std::string_view, std::string& buffer) {
    buffer = LanguageCode(YOXGetHostLanguage());
}

// Options: the first 4 bytes of the caller's buffer when it holds more than 3 bytes.
uint32_t DialogOptions(const std::string& buffer) {
    if (buffer.size() <= 3) return kDefaultDialogOptions;
    uint32_t options = 0;
    for (int i = 0; i < 4; ++i)
        options |= uint32_t(static_cast<uint8_t>(buffer[i])) << (8 * i);
    return options;
}

void OpenFolder(CYOXSystemBridge& bridge, std::string_view filter, std::string& buffer) {
    YOXFileDialogRequest request;
    request.filters = YOXParseFileFilter(filter);
    request.options = DialogOptions(buffer);
    buffer.clear();
    if (std::optional<std::string> path = YOXShowOpenFileDialog(request))
        bridge.PostNotify("OpenFolder", *path, 0);
}

void OpenPhotoFolder(CYOXSystemBridge& bridge, std::string_view suffix, std::string& buffer) {
    YOXFileDialogRequest request;
    request.filters = {{"Image Files (.jpg;.png;.bmp;)", "*.jpg;*.png;*.bmp;"}};
    request.options = kDefaultDialogOptions;
    buffer.clear();
    if (std::optional<std::string> path = YOXShowOpenFileDialog(request))
        bridge.PostNotify("OpenPhotoFolder" + std::string(suffix), *path, 0);
}

// xdg-open takes its one argument as a URL or file; an argument starting with "-" would
// be read as an option and is refused.
void OpenWebView(std::string_view target, std::string& buffer) {
    buffer.clear();
    const std::string text(target.substr(0, target.find('\0')));
    if (text.empty() || text.front() == '-') {
        DebugTrace("OpenWebView: refused \"%s\"", text.c_str());
        return;
    }
    if (!YOXLaunchDetached({"xdg-open", text})) DebugTrace("OpenWebView: cannot start xdg-open");
}

void GetMac(std::string_view, std::string& buffer) {
    buffer = YOXGetFirstMacAddress();
}

}  // namespace

namespace yox {

void RegisterLinuxSystemAPIs(CYOXSystemBridge& bridge) {
    bridge.RegisterSystemAPI("getDPI", GetDPI);
    bridge.RegisterSystemAPI("getCurrentLanguage", GetCurrentLanguage);
    // The bridge owns its table, so the functions may keep a reference to it.
    bridge.RegisterSystemAPI("OpenFolder", [&bridge](std::string_view filter, std::string& buffer) {
        OpenFolder(bridge, filter, buffer);
    });
    bridge.RegisterSystemAPI("OpenPhotoFolder",
                             [&bridge](std::string_view suffix, std::string& buffer) {
                                 OpenPhotoFolder(bridge, suffix, buffer);
                             });
    bridge.RegisterSystemAPI("OpenWebView", OpenWebView);
    bridge.RegisterSystemAPI("getMac", GetMac);
}

}  // namespace yox
