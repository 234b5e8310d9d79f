#pragma once
// Wrappers that the generated CYOXString binding calls ("" for a missing string).

#include <string>

#include "common/CYOXString.h"

inline void YOXStringConstructWithMB(CYOXString* s, const char* text) {
    s->ConstructWithMB(text ? text : "");
}
inline bool YOXStringConstructWithUtf8(CYOXString* s, const char* text) {
    return s->ConstructWithUtf8(text ? text : "");
}
inline std::string YOXStringGetSubString(CYOXString* s, int start, int count) {
    return s->GetSubString(start, count).str();
}
