/*
 * Routes the scripts' timer calls to the timer system in the services of the Lua state's bound
 * context. Each call that takes a state looks the system up again. With no bound context, SetTimer
 * answers 0 and SetTimer1 does nothing.
 */
#include "script/YOXBindTimer.h"

#include "common/CYOXContext.h"
#include "script/YOXBindSupport.h"
#include "services/CYOXServices.h"

CYOXTimerSystem* YOXTimerInstance(lua_State* L) {
    CYOXContext* context = yox::BindContext(L);
    return context ? &context->GetServices().GetTimerSystem() : nullptr;
}

// timers is dereferenced without a check, so callers must pass a non-null system, such as one from
// YOXTimerInstance.
unsigned int YOXTimerLeftCount(CYOXTimerSystem* timers, unsigned int handle) {
    return static_cast<unsigned int>(timers->GetTimerLeftCount(handle));
}

unsigned int YOXTimerTriggeredCount(CYOXTimerSystem* timers, unsigned int handle) {
    return static_cast<unsigned int>(timers->GetTriggeredCount(handle));
}

unsigned int YOXBind_SetTimer(lua_State* L, CYOXWindow* window, const char* name, int interval,
                              int count, int delay, const CYOXMessage* message) {
    CYOXTimerSystem* timers = YOXTimerInstance(L);
    return timers ? timers->SetTimer(window, name, interval, count, delay, message) : 0;
}

void YOXBind_SetTimer1(lua_State* L, unsigned int handle, int interval, int count) {
    if (CYOXTimerSystem* timers = YOXTimerInstance(L)) timers->SetTimer1(handle, interval, count);
}
