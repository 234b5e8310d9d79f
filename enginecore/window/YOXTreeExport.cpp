/*
 * Builds the tree export text with an explicit stack instead of recursion. It writes the text
 * through an atomic file that is committed only after a complete write.
 */
#include "window/YOXTreeExport.h"

#include <utility>
#include <vector>

#include "render/IRender.h"
#include "services/CYOXAtomicFile.h"
#include "window/CYOXWindow.h"

namespace {

void AppendLine(std::string& out, const CYOXWindow& w, int depth) {
    for (int i = 0; i < depth; ++i)
        out += "| ";
    // Depth 2 gives "| | |__" before the name.
    out += "|__";
    out += w.GetName().str();
    out += '\t';
    for (const IRender* r : w.GetRenderList()) {
        out += " [";
        out += r->GetID();
        out += ':';
        out += r->GetName().str();
        out += ']';
    }
    out += '\n';
}

}  // namespace

std::string YOXExportTreeText(const CYOXWindow* root) {
    std::string out;
    if (!root) return out;
    // Iterative pre-order walk: designs may nest deeper than the call stack likes.
    std::vector<std::pair<const CYOXWindow*, int>> stack{{root, 0}};
    while (!stack.empty()) {
        const auto [w, depth] = stack.back();
        stack.pop_back();
        AppendLine(out, *w, depth);
        // Children are pushed last to first, so they pop first to last: children A, B, C are
        // pushed as C, B, A, and A is printed next.
        for (const CYOXWindow* c = w->GetLastChild(); c; c = c->GetPrevSibling())
            stack.emplace_back(c, depth + 1);
    }
    return out;
}

bool YOXWriteTreeExport(const CYOXWindow* root, const std::string& path, std::string* error) {
    const std::string text = YOXExportTreeText(root);
    CYOXAtomicFile file(path);
    if (file.IsOpen() && file.Write(text.data(), text.size()) && file.Commit()) return true;
    // When the atomic file reports no reason, a generic message naming the path is used.
    if (error) *error = file.GetError().empty() ? "cannot write " + path : file.GetError();
    return false;
}
