#pragma once
// Running a design outside the editor and opening scripts: the external player's argument
// list, where the player is found, the Lua editor's argument list, and whether a process
// the editor started is still running. Programs are always started with argument lists,
// never through a shell.

#include <string>
#include <string_view>
#include <vector>

// The player's positional arguments: the design, the screen preset ("320x568"), landscape
// and window frame as "1" or "0".
std::vector<std::string> YOXPlayerArguments(const std::string& design, const std::string& preset,
                                            bool landscape, bool winFrame);

// The player program: "yoxplayer" beside the editor (installed, both in bin/), then the
// build tree's sibling (build/<cfg>/player/ next to build/<cfg>/editor/app/), then the
// folders of pathList (the PATH variable's form). "" when none is an executable file.
std::string YOXFindPlayer(const std::string& editorDir, std::string_view pathList);

// Words of a preference text: split at blanks, quotes group words (no other meaning).
std::vector<std::string> YOXSplitWords(std::string_view text);

// The Lua editor's program and arguments from the preference text (a program followed by
// arguments, split at blanks, quotes group words; empty: "xdg-open"), with file appended.
// Empty when the preference has no program.
std::vector<std::string> YOXLuaEditorCommand(std::string_view preference, const std::string& file);

// The Lua file to open: the first existing one of the candidates (relative ones resolved
// against folder), else the first "*.lua" of folder in name order, else "".
std::string YOXPickLuaFile(const std::vector<std::string>& candidates, const std::string& folder);

// Whether a process started by this program with that id is still running.
bool YOXProcessRunning(long long pid);
