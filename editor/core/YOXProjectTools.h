#pragma once
// The project tools of the editor: a new project made from the template folder, and the
// copy of every file the engine has opened (the file list) into a folder.
//
// Template folder ("template" beside the program, yox::FindDataDir): "default.cfg",
// the TrueType face kYOXTemplateFont, the bitmap font "T1.fnt" with its page images
// ("T1*.png"), and "lua/" with kYOXTemplateLuaFiles.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CEditorCore;
class IEditorProfile;

inline constexpr const char* kYOXTemplateFont = "DejaVuSans.ttf";
inline constexpr const char* kYOXTemplateLuaFiles[] = {"YOXHelper.lua", "serial.lua", "main.lua",
                                                       "sqlite3.lua"};
// The DPI given to "default.cfg" when the host has no "getDPI".
inline constexpr int kYOXDefaultDPI = 163;

// The reason a project name is refused, or nothing when it can be used: empty, "." or
// "..", a path separator, or a character that file names cannot hold (control
// characters and < > : " | ? *), or a name ending in a space or a dot.
std::optional<std::string> YOXCheckProjectName(std::string_view name);

// The template "default.cfg" filled in: its placeholders "%s", "%s", "%s", "%d", found in
// this order from the start of the text, become name, name, name and dpi. Every other
// "%" sequence, and placeholders beyond these four, are copied as they stand.
std::string YOXFillDefaultCfg(std::string_view text, std::string_view name, int dpi);

// The host's DPI through the system API "getDPI" (kYOXDefaultDPI without one).
int YOXQueryDPI(CEditorCore& core);

struct YOXNewProjectResult {
    bool ok = false;
    std::string message;  // why it was refused or what failed
    std::string folder;   // the project folder, with a trailing "/"
    std::string design;   // the design's path in it
    bool designSaved = false;
};

// The new-project command after its two dialogs: name from the name dialog, parent the
// folder chosen ("Workspace" in the profile). Makes parent/name with the design, "package",
// the filled "default.cfg", the fonts and "lua"; files copied from the template before are
// kept, "default.cfg" is written anew. Missing template files are skipped.
YOXNewProjectResult YOXNewProject(CEditorCore& core, IEditorProfile& profile,
                                  const std::string& name, const std::string& parent,
                                  const std::string& templateDir);

// The copy-file-list command: every file the engine has opened is copied into folder
// (the current directory becomes the resource root first). Returns the files copied;
// an empty folder copies nothing.
int YOXCopyFileList(CEditorCore& core, const std::string& folder);
