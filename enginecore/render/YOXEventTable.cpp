#include "render/YOXEventTable.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t npos = std::string_view::npos;

bool IsNameStart(unsigned char c) {
    // The parser takes any byte above 126 as a letter.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 127;
}

}  // namespace

size_t YOXXmlNestingBound(std::string_view t) {
    // Tokenizes like the parser: comments, CDATA sections, declarations and unknown tags
    // end where the parser ends them or earlier; quoted attribute values inside start tags
    // are skipped exactly as the parser skips them (a quote anywhere else makes it stop).
    // Wherever the two differ the parser either stops with an error or consumes at least
    // as much as this scan, so the count never falls below the parser's depth.
    size_t i = 0, depth = 0, deepest = 0;
    const size_t n = t.size();
    auto skipPast = [&](std::string_view end) {
        const size_t p = t.find(end, i);
        i = p == npos ? n : p + end.size();
    };
    while (i < n) {
        if (t[i] != '<') {
            ++i;
            continue;
        }
        if (t.substr(i, 4) == "<!--") {
            i += 4;
            skipPast("-->");
        } else if (t.substr(i, 9) == "<![CDATA[") {
            i += 9;
            skipPast("]]>");
        } else if (i + 1 < n && t[i + 1] == '/') {
            if (depth > 0) --depth;
            i += 2;
            skipPast(">");
        } else if (i + 1 < n && IsNameStart(static_cast<unsigned char>(t[i + 1]))) {
            ++i;
            while (i < n && t[i] != '>') {
                if (t[i] == '"' || t[i] == '\'') {
                    const size_t close = t.find(t[i], i + 1);
                    i = close == npos ? n : close + 1;
                } else {
                    ++i;
                }
            }
            const bool empty = i < n && t[i - 1] == '/';
            if (i < n) ++i;
            if (!empty) deepest = std::max(deepest, ++depth);
        } else {
            ++i;
            skipPast(">");
        }
    }
    return deepest;
}

bool YOXParseEventTable(std::string_view text, std::vector<YOXXmlEvent>& events) {
    std::string buffer(text.substr(0, text.find('\0')));
    if (YOXXmlNestingBound(buffer) > kMaxEventTableNesting) return false;
    // Bytes are taken one by one (names are in the engine's code page, not UTF-8): the
    // parser's UTF-8 stepping can jump over the terminating zero of a damaged text. The
    // zeros after the text keep any overshoot inside the buffer all the same.
    buffer.append(16, '\0');
    TiXmlDocument doc;
    doc.Parse(buffer.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (doc.Error()) return false;
    const TiXmlElement* root = doc.FirstChildElement("GameLogic");
    if (!root) return true;
    for (const TiXmlElement* e = root->FirstChildElement("Event"); e; e = e->NextSiblingElement()) {
        const char* call = e->Attribute("call");
        const char* name = e->Attribute("name");
        int global = 0;
        if (e->QueryIntAttribute("global", &global) != TIXML_SUCCESS) global = 0;
        if (call && std::strlen(call) > 3 && name) events.push_back({name, call, global});
    }
    return true;
}
