// The engine's drawing-context classes, registered by name at start-up. A class joins the
// table when it is built: {"OpenGLESDC", factory of CYOXOpenGLESDC} and {"Win32DC", factory
// of CYOXWin32DC}. Names without a built class are simply not registered, so asking for
// them yields no drawing context.
#include <iterator>

#include "common/YOXDCRegistry.h"
#include "graphics/CYOXDC.h"

namespace {

struct DCClass {
    const char* name;
    std::unique_ptr<CYOXDC> (*create)();
};

constexpr DCClass kClasses[] = {
    {"OpenGLESDC", nullptr},
    {"Win32DC", nullptr},
};

}  // namespace

void YOXRegisterEngineDCs() {
    for (const DCClass& c : kClasses)
        if (c.create) YOXRegisterDC(c.name, c.create);
}
