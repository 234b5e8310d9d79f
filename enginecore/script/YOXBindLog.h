#pragma once
// Script side of CYOXLogSystem (script/bind/YOXSvcLog.pkg): static functions on the
// process's log, CYOXLogSystem:XLog(level, text) and CYOXLogSystem:FlushAll().

#include "services/CYOXLogSystem.h"

inline void YOXLogXLog(int level, const char* text) {
    CYOXLogSystem::Instance().XLog(level, text ? text : "");
}

inline void YOXLogFlushAll() {
    CYOXLogSystem::Instance().FlushAll();
}
