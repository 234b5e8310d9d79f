#pragma once
// Script side of the timer system (script/bind/YOXSvcTimer.pkg): the class
// CYOXTimerSystem and the globals YOXAPI_SetTimer and YOXAPI_SetTimer1.

#include "common/CYOXMessage.h"
#include "services/CYOXTimerSystem.h"
#include "window/CYOXWindow.h"

struct lua_State;

// The timer system of the script's context.
CYOXTimerSystem* YOXTimerInstance(lua_State* L);
unsigned int YOXTimerLeftCount(CYOXTimerSystem* timers, unsigned int handle);
unsigned int YOXTimerTriggeredCount(CYOXTimerSystem* timers, unsigned int handle);
unsigned int YOXBind_SetTimer(lua_State* L, CYOXWindow* window, const char* name, int interval,
                              int count, int delay, const CYOXMessage* message);
void YOXBind_SetTimer1(lua_State* L, unsigned int handle, int interval, int count);
