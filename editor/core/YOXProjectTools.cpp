/*
 * Creates a new editor project from a template folder, checks project names, fills the template
 * config, asks the host for its DPI, and copies the engine's used files into a folder.
 * YOXNewProject is the main path. It refuses a bad name through YOXCheckProjectName, stores the
 * chosen parent as "Workspace", and creates the project folder. It then saves the current design
 * there and writes "default.cfg" filled by YOXFillDefaultCfg with YOXQueryDPI's value. Fonts and
 * Lua scripts go through CopyKeeping, which leaves files already in the project untouched, so only
 * "default.cfg" is replaced on a second run.
 */
#include "core/YOXProjectTools.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/CYOXContext.h"
#include "core/CEditorCore.h"
#include "core/IEditorProfile.h"
#include "services/CFileSystem.h"
#include "services/CYOXAtomicFile.h"
#include "services/CYOXSystemBridge.h"
#include "services/YOXPath.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

namespace fs = std::filesystem;

std::optional<std::string> YOXCheckProjectName(std::string_view name) {
    if (name.empty()) return "Enter a project name.";
    if (name == "." || name == "..") return "\"" + std::string(name) + "\" cannot name a folder.";
    for (char c : name) {
        // The byte is taken as unsigned so UTF-8 bytes of 0x80 and above are not negative and are
        // not mistaken for control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F ||
            std::string_view("/\\<>:\"|?*").find(c) != std::string_view::npos) {
            std::string shown =
                u < 0x20 || u == 0x7F ? "a control character" : "\"" + std::string(1, c) + "\"";
            return "A project name cannot hold " + shown + ".";
        }
    }
    if (name.back() == ' ' || name.back() == '.')
        return "A project name cannot end with a space or a dot.";
    // The length is checked last, so a long name that also holds a forbidden character reports the
    // character.
    if (name.size() > 200) return "The project name is too long.";
    return std::nullopt;
}

std::string YOXFillDefaultCfg(std::string_view text, std::string_view name, int dpi) {
    const std::string dpiText = std::to_string(dpi);
    constexpr std::string_view kPlaceholders[] = {"%s", "%s", "%s", "%d"};
    const std::string_view values[] = {name, name, name, dpiText};
    std::string out;
    out.reserve(text.size() + 3 * name.size());
    size_t next = 0;  // the placeholder looked for
    for (size_t i = 0; i < text.size();) {
        // Placeholders must appear in their fixed order. With text "a %d b %s", name "x" and dpi
        // 163, the "%d" is not the expected "%s" and is copied as it stands, giving "a %d b x".
        if (next < std::size(kPlaceholders) && text.substr(i).starts_with(kPlaceholders[next])) {
            out += values[next];
            i += kPlaceholders[next].size();
            ++next;
            continue;
        }
        out += text[i++];
    }
    return out;
}

int YOXQueryDPI(CEditorCore& core) {
    CYOXContext* context = core.GetContext();
    if (!context) return kYOXDefaultDPI;
    CYOXSystemBridge& bridge = context->GetSystemBridge();
    if (!bridge.FindSystemAPI("getDPI")) return kYOXDefaultDPI;
    std::string buffer;
    const std::string* answer = bridge.CallSystemAPI("getDPI", {}, &buffer);
    // The answer is read as four little-endian bytes. For example, bytes A3 00 00 00 give 163. A
    // shorter answer falls back to the default.
    if (!answer || answer->size() < 4) return kYOXDefaultDPI;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>((*answer)[static_cast<size_t>(i)]);
    return static_cast<int32_t>(v);
}

namespace {

// Copies from to to unless to exists; a missing source is skipped.
void CopyKeeping(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // symlink_status is used on the target so that a link already standing there, even a dangling
    // one, counts as present and is never written through.
    if (!fs::is_regular_file(from, ec) || fs::exists(fs::symlink_status(to, ec))) return;
    // skip_existing leaves any existing target unchanged, and failures are kept in ec rather than
    // thrown.
    fs::copy_file(from, to, fs::copy_options::skip_existing, ec);
}

bool ReadText(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file sets eof and fail, which is normal here. Only bad() reports a
    // real read error.
    return !in.bad();
}

}  // namespace

YOXNewProjectResult YOXNewProject(CEditorCore& core, IEditorProfile& profile,
                                  const std::string& name, const std::string& parent,
                                  const std::string& templateDir) {
    YOXNewProjectResult r;
    if (auto refused = YOXCheckProjectName(name)) {
        r.message = *refused;
        return r;
    }
    std::error_code ec;
    if (parent.empty() || !fs::is_directory(parent, ec)) {
        r.message = "The folder " + parent + " does not exist.";
        return r;
    }
    // The workspace is recorded before the project folder is checked, so it is kept even when the
    // next steps refuse the project.
    const std::string chosen = yox::WithTrailingSlash(parent);
    profile.SetString("Workspace", chosen);

    // The project folder: a folder of that name directly inside the chosen one (an
    // existing folder is fine; a link or a file of that name is not).
    const fs::path project = fs::path(chosen) / name;
    // symlink_status does not follow links, so a link named like the project is refused as "not a
    // folder".
    const fs::file_status status = fs::symlink_status(project, ec);
    if (fs::exists(status) && !fs::is_directory(status)) {
        r.message = project.string() + " exists and is not a folder.";
        return r;
    }
    // The error is ignored because the status check that follows decides the outcome, and a folder
    // that already exists passes it.
    fs::create_directory(project, ec);
    if (!fs::is_directory(fs::symlink_status(project, ec))) {
        r.message = "Cannot create the folder " + project.string() + ".";
        return r;
    }
    r.folder = yox::WithTrailingSlash(project.string());

    CYOXContext* context = core.GetContext();
    // The scope makes this context current, so engine code called while saving and copying works
    // on it.
    CYOXContextScope scope(context);
    CYOXWindowMgr& mgr = context->GetWindowMgr();
    CYOXWindow* root = mgr.GetRoot();
    // A root 50 pixels wide or narrower is resized to the 320 x 568 phone size before the design
    // is saved.
    if (root && root->GetWidth() <= 50) {
        root->SetWidth(320);
        root->SetHeight(568);
    }
    const std::string& current = core.GetCurrentFile();
    // A current file name shorter than four characters counts as no design yet. The design is then
    // named after the project, so "Demo" gives "Demo.ui". Otherwise the current file's base name
    // is kept.
    const bool fresh = current.size() < 4;
    r.design = (project / (fresh ? name + ".ui" : std::string(yox::BaseName(current)))).string();
    std::string error;
    r.designSaved = root && core.SaveDesign(r.design, &error);
    if (!r.designSaved) r.message = "The design was not saved: " + error;
    // The profile as a saved design leaves it, with the phone size for a fresh design.
    profile.SetString("CurrentFile", r.design);
    const int w = root ? root->GetWidth() : 320, h = root ? root->GetHeight() : 568;
    profile.SetInt("Width", fresh ? 320 : w);
    profile.SetInt("Height", fresh ? 568 : h);
    profile.SetInt("IsLandscape", h < w ? 1 : 0);

    CFileSystem& files = context->GetFileSystem();
    files.SetRoot(r.folder);
    fs::create_directory(project / "package", ec);

    const fs::path from(templateDir);
    std::string cfg;
    if (ReadText(from / "default.cfg", cfg)) {
        std::string filled = YOXFillDefaultCfg(cfg, name, YOXQueryDPI(core));
        // The filled text is written with a terminating zero byte, so the file on disk ends in
        // '\0'.
        filled.push_back('\0');
        CYOXAtomicFile out((project / "default.cfg").string());
        // A failed write or commit is only appended to message. r.ok still becomes true, since it
        // reports only that the folder was made.
        if (!out.Write(filled.data(), filled.size()) || !out.Commit()) {
            r.message +=
                (r.message.empty() ? "" : " ") + std::string("default.cfg: ") + out.GetError();
        }
    }
    CopyKeeping(from / kYOXTemplateFont, project / kYOXTemplateFont);
    // The bitmap font and its page images.
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
        const std::string file = e.path().filename().string();
        // Names such as "T1_0.png" and "T12.png" both match the page-image pattern.
        if (file == "T1.fnt" || (file.starts_with("T1") && file.ends_with(".png")))
            CopyKeeping(e.path(), project / file);
    }
    fs::create_directory(project / "lua", ec);
    for (const char* lua : kYOXTemplateLuaFiles)
        CopyKeeping(from / "lua" / lua, project / "lua" / lua);

    files.SetRoot(r.folder);
    r.ok = true;
    return r;
}

int YOXCopyFileList(CEditorCore& core, const std::string& folder) {
    if (folder.empty()) return 0;
    CYOXContext* context = core.GetContext();
    CYOXContextScope scope(context);
    CFileSystem& files = context->GetFileSystem();
    // Names with folders are opened from the current directory, as when they were used.
    if (::chdir(files.GetRoot().c_str()) != 0) return 0;
    return files.ExportUsedFiles(folder);
}
