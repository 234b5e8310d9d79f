#pragma once
// DebugTrace: the engine's developer text. A line is written to the debug sink
// (yox::DebugOutput) only while the global store's "IsDebuging" is true. The flag is
// read once, at the first trace after the store holds it, and kept from then on;
// traces before that write nothing.

#include <functional>
#include <string_view>

class IYOXCoreCfg;

// Formats a line (printf style) and writes it followed by a line break.
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes text as it is (no formatting; safe for names holding '%') and a line break.
void DebugTraceText(std::string_view text);

// Where DebugTrace finds the global store (the current context's). Installed by the
// context; an empty function disconnects it.
void SetDebugTraceCfgSource(std::function<IYOXCoreCfg*()> source);
// Forgets the kept "IsDebuging" answer, so the next trace reads it again.
void ResetDebugTrace();
