#pragma once
// Timed input for the player: one event a line, "FRAME EVENT ARGS...". Events:
//
//   lclickdown X Y   lclickup X Y   ldbclick X Y   rclickdown X Y   rclickup X Y
//   rdbclick X Y     mousemove X Y  wheel X Y DELTA
//   keydown CODE     keyup CODE     char BYTE
//
// Numbers are decimal (or hexadecimal with "0x"); CODE is an engine key code (YOXKEY_*),
// BYTE one byte of text in the engine's code page (0..255). Blank lines and lines that
// start with "#" are skipped. The events of frame n reach the engine just before frame n
// is processed (frame 0: before the first frame), in file order within a frame.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct YOXPlayerEvent {
    enum Kind {
        kLClickDown,
        kLClickUp,
        kLDBClick,
        kRClickDown,
        kRClickUp,
        kRDBClick,
        kMouseMove,
        kWheel,
        kKeyDown,
        kKeyUp,
        kChar,
    };
    int frame = 0;
    Kind kind = kLClickDown;
    int args[3] = {0, 0, 0};
    int line = 0;  // in the input file
};

// Parses the text of an input file; the events come out ordered by frame (file order
// within a frame). False with "LINE: reason" in error.
bool ParsePlayerInput(std::string_view text, std::vector<YOXPlayerEvent>& events,
                      std::string& error);

// Hands one event to the engine's input entry points (current context).
void DeliverPlayerEvent(const YOXPlayerEvent& event);

// The events still to deliver, in order.
class CYOXPlayerInputQueue {
public:
    explicit CYOXPlayerInputQueue(std::vector<YOXPlayerEvent> events)
        : m_events(std::move(events)) {}
    // Delivers every waiting event of a frame up to frame.
    void DeliverUpTo(int frame);
    size_t GetPending() const { return m_events.size() - m_next; }

private:
    std::vector<YOXPlayerEvent> m_events;
    size_t m_next = 0;
};
