/*
 * Turns a relation code and a colon-separated path of window names into target windows, climbing
 * from the component's window through its parents and then descending with GetYOXWindow. Named
 * ancestors are matched two ways: FindPrefixAncestor takes the nearest ancestor whose name starts
 * the text, while the EventLogic parent relation needs the text before the first colon to equal
 * the name exactly. ResolveEventTargets never appends null, and each resolver gives nothing for a
 * null window.
 */
#include "render/YOXLogicTargets.h"

#include "window/CYOXWindow.h"

namespace yox {

namespace {

std::string_view DropColon(std::string_view s) {
    if (!s.empty() && s.front() == ':') s.remove_prefix(1);
    return s;
}

// A null start or an empty path resolves to nothing, never to the start window itself.
CYOXWindow* Path(CYOXWindow* from, std::string_view path) {
    if (!from || path.empty()) return nullptr;
    return from->GetYOXWindow(path);
}

}  // namespace

// Searches from the nearest parent upwards and the first prefix match wins: parent "Panel" and
// text "Panel:Button" give Panel with rest ":Button". An ancestor with an empty name matches any
// text.
CYOXWindow* FindPrefixAncestor(CYOXWindow* w, std::string_view text, std::string_view& rest) {
    for (CYOXWindow* a = w ? w->GetParent() : nullptr; a; a = a->GetParent()) {
        const std::string_view n = a->GetName().view();
        if (text.substr(0, n.size()) == n && text.size() >= n.size()) {
            rest = text.substr(n.size());
            return a;
        }
    }
    return nullptr;
}

CYOXWindow* ResolveNamedParent(CYOXWindow* w, std::string_view name, bool bridge) {
    if (!w) return nullptr;
    if (name.empty()) return w->GetParent();
    std::string_view rest;
    CYOXWindow* a = FindPrefixAncestor(w, name, rest);
    if (!a) return nullptr;
    // In bridge mode a path is followed only after a colon; any other remainder, such as "Panelx"
    // matched by "Panel", leaves the ancestor itself as receiver.
    if (bridge) return !rest.empty() && rest.front() == ':' ? Path(a, rest.substr(1)) : a;
    return Path(a, DropColon(rest));
}

void ResolveEventTargets(CYOXWindow* w, int relation, std::string_view name,
                         std::vector<CYOXWindow*>& out) {
    if (!w) return;
    auto push = [&out](CYOXWindow* x) {
        if (x) out.push_back(x);
    };
    switch (relation) {
        case eTargetWindow:
            push(w);
            return;
        case eTargetParent: {
            if (name.empty()) return push(w->GetParent());
            const size_t colon = name.find(':');
            const std::string_view ancestor = name.substr(0, colon);
            // Stops at the nearest exactly named ancestor whether or not its path resolves;
            // farther ancestors with the same name are not tried.
            for (CYOXWindow* a = w->GetParent(); a; a = a->GetParent()) {
                if (a->GetName().view() != ancestor) continue;
                push(Path(a, DropColon(name.substr(ancestor.size()))));
                return;
            }
            return;
        }
        case eTargetChild:
            return push(Path(w, name));
        case eTargetSibling:
            return push(Path(w->GetParent(), name));
        case eTargetOtherSiblings: {
            const size_t colon = name.find(':');
            const std::string_view ancestor =
                colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
            const std::string_view path =
                colon == std::string_view::npos ? std::string_view() : name.substr(colon + 1);
            // Without a colon the name is ignored and the siblings come from the direct parent;
            // with one, the part before it chooses the parent through GetParent(ancestor).
            CYOXWindow* parent = ancestor.empty() ? w->GetParent() : w->GetParent(ancestor);
            if (!parent) return;
            for (CYOXWindow* c = parent->GetFirstChild(); c; c = c->GetNextSibling()) {
                // Skips the window itself and, when the parent is a higher ancestor, the whole
                // child branch that contains the window.
                if (c == w || c->IsAncestorOf(w)) continue;
                push(path.empty() ? c : Path(c, path));
            }
            return;
        }
        case eTargetAllChilds: {
            // Text before the colon is not used; the path after it is followed from each child,
            // and children where it finds nothing are dropped by push.
            const size_t colon = name.find(':');
            const std::string_view path =
                colon == std::string_view::npos ? std::string_view() : name.substr(colon + 1);
            for (CYOXWindow* c = w->GetFirstChild(); c; c = c->GetNextSibling())
                push(path.empty() ? c : Path(c, path));
            return;
        }
        default:
            return;
    }
}

CYOXWindow* ResolveMiniTarget(CYOXWindow* w, int relation, std::string_view name) {
    if (!w) return nullptr;
    switch (relation) {
        case eTargetWindow:
            return w;
        case eTargetParent:
            return ResolveNamedParent(w, name, false);
        case eTargetChild:
            return Path(w, name);
        case eTargetSibling:
            return Path(w->GetParent(), name);
        default:
            return nullptr;
    }
}

CYOXWindow* ResolveBridgeTarget(CYOXWindow* w, int relation, std::string_view name) {
    if (!w) return nullptr;
    switch (relation) {
        case eBridgeParent:
            return ResolveNamedParent(w, name, true);
        case eBridgeSibling:
            return Path(w->GetParent(), name);
        case eBridgeChild:
            return Path(w, name);
        case eBridgeSelf:
            return w;
        // eBridgeGlobal is not resolved here and gives null like unknown relations.
        default:
            return nullptr;
    }
}

}  // namespace yox
