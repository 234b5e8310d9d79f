#pragma once
// Drawing-context factories by name ("OpenGLESDC", "Win32DC") and the process-wide
// current drawing context that the core invalidates, presents and draws with.

#include <functional>
#include <memory>

class CYOXDC;
struct YOXRect;

using YOXDCFactory = std::function<std::unique_ptr<CYOXDC>()>;

// Registers (or replaces) the factory of name; false for an empty name or factory.
bool YOXRegisterDC(const char* name, YOXDCFactory factory);
// A new drawing context of that name, or null when nothing is registered under it.
std::unique_ptr<CYOXDC> YOXCreateDC(const char* name);
// Makes dc current (not owned) and returns the previous one.
CYOXDC* YOXSetCurrentDC(CYOXDC* dc);
CYOXDC* YOXGetCurrentDC();
// Asks the current drawing context for a frame when something is invalid; nothing
// without a current context.
void YOXPresentDC();
// Invalidates rect on the current drawing context, if any.
void YOXInvalidateDC(const YOXRect& rect);

// Registers the engine's drawing-context classes ("OpenGLESDC", "Win32DC") that are built
// (YOXDCClasses.cpp). Start-up calls it.
void YOXRegisterEngineDCs();
