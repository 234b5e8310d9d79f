/*
 * Tests CYOXBookingTable, which keeps, per message name, a list of bookings made of a handler name
 * and a window handle. Book returns 1 for a new booking, and 0 for a repeat or for handle 0.
 * Unbook removes a booking and reports whether one was found. While any Walk object is alive, an
 * unbooked entry stays in the list as a hole with handle 0; it is removed when the outermost walk
 * ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/CYOXBookingTable.h"

namespace {

// Lists a message's bookings as "handler@handle", skipping holes (handle 0). Returns an empty list
// when the message was never booked.
std::vector<std::string> Live(const CYOXBookingTable& t, const char* msg) {
    std::vector<std::string> out;
    if (const CYOXBookingTable::List* list = t.Find(msg))
        for (const auto& e : *list)
            if (e.handle) out.push_back(e.handler.str() + "@" + std::to_string(e.handle));
    return out;
}

TEST(CYOXBookingTable, BookingOrderAndDuplicates) {
    CYOXBookingTable t;
    EXPECT_EQ(t.Book("OnX", "A", 7), 1);
    EXPECT_EQ(t.Book("OnX", "B", 7), 1);
    // A booking is keyed by both handler and handle: the same handler on window 9, or another
    // handler on window 7, each counts as new.
    EXPECT_EQ(t.Book("OnX", "A", 9), 1);
    EXPECT_EQ(t.Book("OnX", "A", 7), 0);
    EXPECT_EQ(t.Book("OnX", "A", 0), 0) << "no window";
    EXPECT_EQ(Live(t, "OnX"), (std::vector<std::string>{"A@7", "B@7", "A@9"}));
    EXPECT_EQ(t.Find("OnY"), nullptr);
    // The first Unbook finds B and returns true; the repeat finds nothing.
    EXPECT_TRUE(t.Unbook("OnX", "B", 7));
    EXPECT_FALSE(t.Unbook("OnX", "B", 7));
    EXPECT_FALSE(t.Unbook("OnY", "A", 7));
    EXPECT_EQ(Live(t, "OnX"), (std::vector<std::string>{"A@7", "A@9"}));
    EXPECT_EQ(t.CountListeners("OnX"), 2);
}

TEST(CYOXBookingTable, UnbookDuringAWalkLeavesAHoleUntilTheWalkEnds) {
    CYOXBookingTable t;
    t.Book("OnX", "A", 1);
    t.Book("OnX", "B", 2);
    t.Book("OnX", "C", 3);
    const CYOXBookingTable::List* list = t.Find("OnX");
    // Keeps B's entry address so the hole can be inspected after the unbook.
    const CYOXBookingTable::Entry* second = &*std::next(list->begin());
    {
        CYOXBookingTable::Walk outer(t);
        {
            // Walks nest, and an inner walk ending does not compact the list while the outer one
            // is alive.
            CYOXBookingTable::Walk inner(t);
            EXPECT_TRUE(t.Unbook("OnX", "B", 2));
            EXPECT_EQ(t.Book("OnX", "D", 4), 1) << "appending during a walk is fine";
        }
        EXPECT_EQ(list->size(), 4u) << "the hole stays while the outer walk runs";
        EXPECT_EQ(second->handle, 0u);
        EXPECT_EQ(second->handler.str(), "B") << "a running delivery may still use the name";
        // The hole does not block a new booking, so B is appended as a fresh entry.
        EXPECT_EQ(t.Book("OnX", "B", 2), 1) << "the hole does not count as booked";
    }
    // With the outer walk over, the hole is gone: A, C, D, then the re-booked B, still four
    // entries.
    EXPECT_EQ(Live(t, "OnX"), (std::vector<std::string>{"A@1", "C@3", "D@4", "B@2"}));
    EXPECT_EQ(list->size(), 4u);
}

}  // namespace
