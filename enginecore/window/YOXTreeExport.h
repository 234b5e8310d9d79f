#pragma once
// The structure export of a window tree (the editor's ".Txt" file): one line per window,
// depth first from the root, children in order. A line is "| " once per ancestor below
// the exported root, "|__" with the window's name and a tab, then " [type:name]" for each
// render object in list order, then "\n". Names are written as their bytes.

#include <string>

class CYOXWindow;

// The export text of the tree under root (empty for null).
std::string YOXExportTreeText(const CYOXWindow* root);

// Writes the export of root to path (through a temporary file and a rename). False, with
// the reason in *error when given, when the file cannot be written.
bool YOXWriteTreeExport(const CYOXWindow* root, const std::string& path,
                        std::string* error = nullptr);
