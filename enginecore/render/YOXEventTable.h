#pragma once
// XML event tables of XMLLuaLogic: a "GameLogic" element whose children, from the first
// "Event" element on, each name a message ("name"), the global Lua function that answers
// it ("call", more than 3 characters) and whether the message is also booked on the
// window manager ("global", an integer, 0 when absent).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct YOXXmlEvent {
    std::string name;
    std::string call;
    int global = 0;
};

// Documents nested deeper than this are refused before parsing (the parser recurses once
// per level).
inline constexpr size_t kMaxEventTableNesting = 256;

// Appends the events of the table in text (parsed up to its first zero byte) to events.
// False when the text is not a well-formed document or nests too deep; a document without
// a "GameLogic" element gives true and no events.
bool YOXParseEventTable(std::string_view text, std::vector<YOXXmlEvent>& events);

// The deepest element nesting that parsing text can reach (never less than the parser's).
size_t YOXXmlNestingBound(std::string_view text);
