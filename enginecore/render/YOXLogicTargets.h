#pragma once
// Finding the windows that attribute events, attribute assignments and message bridges act
// on, from a relation to the component's own window and a path of window names.

#include <string_view>
#include <vector>

class CYOXWindow;

namespace yox {

// Relations of EventLogic targets (nObjectID).
enum {
    eTargetWindow = 0,
    eTargetParent,
    eTargetChild,
    eTargetSibling,
    eTargetOtherSiblings,
    eTargetAllChilds
};
// Relations of BridgeMessage receivers (nTransferType).
enum { eBridgeParent = 0, eBridgeSibling, eBridgeChild, eBridgeSelf, eBridgeGlobal };

// The ancestor of w (from its parent upwards) whose name starts text, with rest set to what
// follows that name. Null when none.
CYOXWindow* FindPrefixAncestor(CYOXWindow* w, std::string_view text, std::string_view& rest);
// "Parent" as the bridge (bridge true) or the assignment list reads it.
CYOXWindow* ResolveNamedParent(CYOXWindow* w, std::string_view name, bool bridge);
// The target windows of an EventLogic relation, appended to out.
void ResolveEventTargets(CYOXWindow* w, int relation, std::string_view name,
                         std::vector<CYOXWindow*>& out);
// One target of a MiniLogic relation (0..3); null when none.
CYOXWindow* ResolveMiniTarget(CYOXWindow* w, int relation, std::string_view name);
// The receiver of a bridge relation other than "global"; null when none.
CYOXWindow* ResolveBridgeTarget(CYOXWindow* w, int relation, std::string_view name);

}  // namespace yox
