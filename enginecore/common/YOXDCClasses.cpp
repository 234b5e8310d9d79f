// The engine's drawing-context classes, registered by name at start-up. Names that no
// class answers ("D3D9X") yield no drawing context.
#include "common/YOXDCRegistry.h"
#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/CYOXWin32DC.h"

namespace {

template <class T>
std::unique_ptr<CYOXDC> CreateDC() {
    return std::make_unique<T>();
}

struct DCClass {
    const char* name;
    std::unique_ptr<CYOXDC> (*create)();
};

constexpr DCClass kClasses[] = {
    {"OpenGLESDC", &CreateDC<CYOXOpenGLESDC>},
    {"Win32DC", &CreateDC<CYOXWin32DC>},
};

}  // namespace

void YOXRegisterEngineDCs() {
    for (const DCClass& c : kClasses)
        YOXRegisterDC(c.name, c.create);
}
