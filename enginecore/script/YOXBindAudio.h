#pragma once
// Script side of audio (script/bind/YOXSvcAudio.pkg).

#include "services/CYOXAudio.h"

struct lua_State;

// The process's audio backend; the script's context pauses and resumes it with its engine.
SimpleAudioEngine* YOXAudioSharedEngine(lua_State* L);
