// The engine's drawing-context classes, registered by name at start-up. A class joins the
// table when it is built: {"OpenGLESDC", factory of CYOXOpenGLESDC} and {"Win32DC", factory
// of CYOXWin32DC}. Names without a built class are simply not registered, so asking for
// them yields no drawing context.
#include <iterator>

#include "common/YOXDCRegistry.h"
#include "graphics/CYOXDC.h"
#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/CYOXWin32DC.h"

namespace {

struct DCClass {
    const char* name;
    std::unique_ptr<CYOXDC> (*create)();
};

template <class T>
std::unique_ptr<CYOXDC> Create() {
    return std::make_unique<T>();
}

constexpr DCClass kClasses[] = {
    {"OpenGLESDC", &Create<CYOXOpenGLESDC>},
    {"Win32DC", &Create<CYOXWin32DC>},
};

}  // namespace

void YOXRegisterEngineDCs() {
    for (const DCClass& c : kClasses)
        if (c.create) YOXRegisterDC(c.name, c.create);
}
