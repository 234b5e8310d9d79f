/*
 * Reads the text format of scripted input events and feeds them to the engine. ParsePlayerInput
 * turns lines of frame, event name and numbers into events sorted by frame. DeliverPlayerEvent
 * hands one event to the matching core call. CYOXPlayerInputQueue walks the sorted list and
 * delivers the events in order as the frame count rises, which depends on that sort.
 */
#include "YOXPlayerInput.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "common/YOXCore.h"

namespace {

// One row of the event table: the name as written in the input text and how many numbers must
// follow it.
struct EventName {
    const char* name;
    YOXPlayerEvent::Kind kind;
    int argCount;
};

constexpr EventName kEvents[] = {
    {"lclickdown", YOXPlayerEvent::kLClickDown, 2},
    {"lclickup", YOXPlayerEvent::kLClickUp, 2},
    {"ldbclick", YOXPlayerEvent::kLDBClick, 2},
    {"rclickdown", YOXPlayerEvent::kRClickDown, 2},
    {"rclickup", YOXPlayerEvent::kRClickUp, 2},
    {"rdbclick", YOXPlayerEvent::kRDBClick, 2},
    {"mousemove", YOXPlayerEvent::kMouseMove, 2},
    {"wheel", YOXPlayerEvent::kWheel, 3},
    {"keydown", YOXPlayerEvent::kKeyDown, 1},
    {"keyup", YOXPlayerEvent::kKeyUp, 1},
    {"char", YOXPlayerEvent::kChar, 1},
};

// Newline is absent because the text is cut into lines before it is split.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Splits on runs of blanks, so no token is ever empty: "10  char 65" gives three tokens.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !IsSpace(line[i]))
            ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// A decimal number with an optional sign, or hexadecimal after "0x".
bool ParseNumber(std::string_view t, int& value) {
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    // "0x1F" parses as 31 and "-0x10" as -16; "0x" alone has size 2, stays decimal, and fails
    // because parsing stops after the 0.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    if (t.empty()) return false;
    long long v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, base);
    // Trailing characters reject the number, so "12a" fails rather than reading as 12.
    if (ec != std::errc() || ptr != t.data() + t.size()) return false;
    if (negative) v = -v;
    // Values beyond long long already fail in from_chars; anything outside int is rejected here.
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace

// Blank lines and lines whose first token starts with '#' are skipped. On error, error holds
// "line: reason" and events is left untouched, since parsed replaces it only at the end.
bool ParsePlayerInput(std::string_view text, std::vector<YOXPlayerEvent>& events,
                      std::string& error) {
    std::vector<YOXPlayerEvent> parsed;
    int lineNumber = 0;
    size_t pos = 0;
    // The <= lets a last line without a newline be read; after a trailing newline it reads one
    // empty line, which is skipped.
    while (pos <= text.size()) {
        // find returns npos when no newline is left, and min clamps that to the text size.
        const size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        const std::vector<std::string_view> tokens = Split(line);
        if (tokens.empty() || tokens[0][0] == '#') continue;
        auto fail = [&](const std::string& reason) {
            error = std::to_string(lineNumber) + ": " + reason;
            return false;
        };
        YOXPlayerEvent e;
        e.line = lineNumber;
        // The frame may also be written in hex; negative frames are rejected.
        if (!ParseNumber(tokens[0], e.frame) || e.frame < 0)
            return fail("the frame must be a number (0 or more), not \"" + std::string(tokens[0]) +
                        "\"");
        if (tokens.size() < 2) return fail("an event name must follow the frame");
        const EventName* kind = nullptr;
        for (const EventName& n : kEvents)
            if (tokens[1] == n.name) kind = &n;
        if (!kind) return fail("unknown event \"" + std::string(tokens[1]) + "\"");
        // "3 wheel 10 20" has 4 tokens, but wheel needs 5, so it fails with "wheel takes 3
        // numbers".
        if (static_cast<int>(tokens.size()) != 2 + kind->argCount)
            return fail(std::string(kind->name) + " takes " + std::to_string(kind->argCount) +
                        (kind->argCount == 1 ? " number" : " numbers"));
        e.kind = kind->kind;
        for (int i = 0; i < kind->argCount; ++i)
            if (!ParseNumber(tokens[2 + i], e.args[i]))
                return fail("\"" + std::string(tokens[2 + i]) + "\" is not a number");
        // A char event carries one byte of the engine's code page, the same unit the window screen
        // produces.
        if (e.kind == YOXPlayerEvent::kChar && (e.args[0] < 0 || e.args[0] > 255))
            return fail("char takes one byte (0..255)");
        parsed.push_back(e);
    }
    // stable_sort keeps the file order of events that share a frame, so they are delivered in the
    // order written.
    std::stable_sort(
        parsed.begin(), parsed.end(),
        [](const YOXPlayerEvent& a, const YOXPlayerEvent& b) { return a.frame < b.frame; });
    events = std::move(parsed);
    return true;
}

// Each kind calls its core function with only the leading arguments it uses.
void DeliverPlayerEvent(const YOXPlayerEvent& e) {
    const int* a = e.args;
    switch (e.kind) {
        case YOXPlayerEvent::kLClickDown:
            YOXCore_LClickDown(a[0], a[1]);
            break;
        case YOXPlayerEvent::kLClickUp:
            YOXCore_LClickUp(a[0], a[1]);
            break;
        case YOXPlayerEvent::kLDBClick:
            YOXCore_LDBClick(a[0], a[1]);
            break;
        case YOXPlayerEvent::kRClickDown:
            YOXCore_RClickDown(a[0], a[1]);
            break;
        case YOXPlayerEvent::kRClickUp:
            YOXCore_RClickUp(a[0], a[1]);
            break;
        case YOXPlayerEvent::kRDBClick:
            YOXCore_RDBClick(a[0], a[1]);
            break;
        case YOXPlayerEvent::kMouseMove:
            YOXCore_MouseMove(a[0], a[1]);
            break;
        case YOXPlayerEvent::kWheel:
            YOXCore_MouseWheel(a[0], a[1], a[2]);
            break;
        case YOXPlayerEvent::kKeyDown:
            YOXCore_KeyDown(a[0]);
            break;
        case YOXPlayerEvent::kKeyUp:
            YOXCore_KeyUp(a[0]);
            break;
        case YOXPlayerEvent::kChar:
            YOXCore_Char(a[0]);
            break;
    }
}

// m_next marks the first undelivered event; because events are sorted by frame, this delivers
// every event up to frame and stops at the first later one, and events for frames already passed
// go out at the next call.
void CYOXPlayerInputQueue::DeliverUpTo(int frame) {
    while (m_next < m_events.size() && m_events[m_next].frame <= frame)
        DeliverPlayerEvent(m_events[m_next++]);
}
