/*
 * Keeps a process-wide map from drawing-context class names to factories, plus the one current
 * drawing context. Registering a name again replaces its factory. The current pointer is not
 * owned, so whoever creates a context must keep it alive while it is current.
 */
#include "common/YOXDCRegistry.h"

#include <map>
#include <string>

#include "graphics/CYOXDC.h"

namespace {

struct Registry {
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, YOXDCFactory, std::less<>> factories;
    CYOXDC* current = nullptr;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

bool YOXRegisterDC(const char* name, YOXDCFactory factory) {
    if (!name || !*name || !factory) return false;
    GetRegistry().factories[name] = std::move(factory);
    return true;
}

std::unique_ptr<CYOXDC> YOXCreateDC(const char* name) {
    if (!name) return nullptr;
    Registry& r = GetRegistry();
    auto it = r.factories.find(std::string_view(name));
    return it == r.factories.end() ? nullptr : it->second();
}

CYOXDC* YOXSetCurrentDC(CYOXDC* dc) {
    CYOXDC* previous = GetRegistry().current;
    GetRegistry().current = dc;
    return previous;
}

CYOXDC* YOXGetCurrentDC() {
    return GetRegistry().current;
}

void YOXPresentDC() {
    if (CYOXDC* dc = YOXGetCurrentDC(); dc && dc->IsDirty()) dc->RequestRedraw();
}

void YOXInvalidateDC(const YOXRect& rect) {
    if (CYOXDC* dc = YOXGetCurrentDC()) dc->InvalidateRect(rect, false);
}
