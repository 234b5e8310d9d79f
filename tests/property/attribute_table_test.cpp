/*
 * Tests CYOXEditHook as an attribute table: Build runs a describe callback, and each group or
 * Edit* call it makes becomes one item whose path joins the open group names with colons. The
 * table is then used by index, or by the index GetIndex finds for a path, to read and write any
 * instance's values as text, reporting writes to the item's change callback. Sample holds one
 * field of each kind, Describe declares them under one group, and the fixture builds the table
 * from instance a. The tests cover paths, item types, text conversion in both directions, parse
 * failures, arrays, callbacks, the bound-object forms and the build rules.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/CYOXString.h"
#include "property/CYOXEditHook.h"

namespace {

// A described object with one value of every kind the table reads and writes.
struct Sample {
    int32_t i = 10;
    float f = 1.5f;
    bool b = false;
    int32_t b32 = 0;
    int8_t c = -3;
    int16_t s = 300;
    uint8_t uc = 200;
    uint16_t us = 60000;
    uint32_t u = 4000000000u;
    CYOXString str = "abc";
    uint32_t dw = 7;
    uint32_t flags = 0;
    int8_t sb = 5;
    int32_t arr[3] = {0, 0, 0};
    float farr[2] = {0, 0};
    int32_t computed = 42;
    // Both instances point at the fixture's log, so callbacks from either one record the paths
    // they report into the same vector.
    std::vector<std::string>* log = nullptr;
};

// The getter formats the value as "c=" plus the number, and the setter stores twice the parsed
// text, so writing "4" reads back as "c=8".
YOXPropertyAccessor kComputed = {
    [](void* o) { return "c=" + std::to_string(static_cast<Sample*>(o)->computed); },
    [](void* o, const char* t) { static_cast<Sample*>(o)->computed = std::atoi(t) * 2; },
};

// Each Edit* call below passes its Sample as userData, so a change is logged in that Sample's log;
// the item's path arrives as the text, and the object and message are expected to be null in every
// call made here.
void LogChange(void* userData, const char* text, void* object, CYOXMessage* msg) {
    Sample* s = static_cast<Sample*>(userData);
    if (s && s->log) s->log->push_back(text);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(msg, nullptr);
}

// Declares 19 items: the Sample group at index 0, its fields from 1, the Flags group at 12 with
// bit3 inside it at 13, then the rest after PopGroup closes Flags, ending with the label at 18.
void Describe(Sample& o, CIEditHook* h) {
    h->BeginGroup(&o, "Sample", PK_COMMANDS, "A|");
    h->PushGroup();
    h->EditInt(&o.i, "i", 1, "", &LogChange, &o);
    h->EditFloat(&o.f, "%.2f", "f", 1, "", &LogChange, &o);
    h->EditBool(&o.b, "b");
    h->EditBOOL(&o.b32, "b32");
    h->EditChar(&o.c, "c");
    h->EditShort(&o.s, "s");
    h->EditUChar(&o.uc, "uc");
    h->EditUShort(&o.us, "us");
    h->EditUInt(&o.u, "u");
    h->EditString(&o.str, "str", 1, "", &LogChange, &o);
    h->EditDWord(&o.dw, "dw");
    h->BeginGroup(&o.flags, "Flags");
    h->PushGroup();
    // Bit 3 of flags, so setting it makes flags 1 << 3 = 8.
    h->EditBit(&o.flags, 3, "bit3", 2, "false|true|", &LogChange, &o);
    h->PopGroup();
    h->EditSByte(&o.sb, "sb");
    h->EditIntArray(o.arr, 3, "arr");
    h->EditFloatArray(o.farr, "%.1f", 2, "farr");
    h->EditFunction(&kComputed, "computed", 1, "0", &LogChange, &o, 1);
    h->EditLabel("label", "label");
    h->PopGroup();
}

class AttributeTableTest : public ::testing::Test {
protected:
    // The table is built from a only; several tests then use the same table on b.
    void SetUp() override {
        a.log = &log;
        b.log = &log;
        table.Build(&a, [this](CIEditHook* h) { Describe(a, h); });
    }
    int Index(const char* path) { return table.GetIndex(path); }

    Sample a, b;
    std::vector<std::string> log;
    CYOXEditHook table;
};

TEST_F(AttributeTableTest, PathsFollowTheGroups) {
    // Indexes outside 0..18, such as 19 and -1, give an empty path rather than a null pointer.
    ASSERT_EQ(table.GetCount(), 19);
    EXPECT_STREQ(table.GetPath(0), "Sample");
    EXPECT_STREQ(table.GetPath(1), "Sample:i");
    EXPECT_EQ(Index("Sample:Flags:bit3"), 13);
    EXPECT_EQ(Index("Sample:label"), 18);
    EXPECT_EQ(Index("Sample:nothing"), -1);
    EXPECT_STREQ(table.GetPath(19), "");
    EXPECT_STREQ(table.GetPath(-1), "");
}

TEST_F(AttributeTableTest, ItemTypes) {
    const int expected[] = {PT_GROUP,     PT_INT,         PT_FLOAT,    PT_BOOL,   PT_BOOL32,
                            PT_CHAR,      PT_SHORT,       PT_UCHAR,    PT_USHORT, PT_UINT,
                            PT_STRING,    PT_DWORD,       PT_GROUP,    PT_BIT,    PT_SBYTE,
                            PT_INT_ARRAY, PT_FLOAT_ARRAY, PT_FUNCTION, PT_TEXT};
    ASSERT_EQ(table.GetCount(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < table.GetCount(); ++i)
        EXPECT_EQ(table.GetItemType(i), expected[i]) << table.GetPath(i);
    EXPECT_EQ(table.GetItemType(-1), PT_NONE);
    EXPECT_EQ(table.GetItemType(table.GetCount()), PT_NONE);
}

TEST_F(AttributeTableTest, TextOfEveryType) {
    struct Case {
        const char* path;
        const char* text;
    };
    // The groups, dw, sb and the label read as empty text; each array element is followed by a
    // comma, the last one included.
    const Case cases[] = {
        {"Sample", ""},
        {"Sample:i", "10"},
        {"Sample:f", "1.50"},
        {"Sample:b", "false"},
        {"Sample:b32", "false"},
        {"Sample:c", "-3"},
        {"Sample:s", "300"},
        {"Sample:uc", "200"},
        {"Sample:us", "60000"},
        {"Sample:u", "4000000000"},
        {"Sample:str", "abc"},
        {"Sample:dw", ""},
        {"Sample:Flags:bit3", "false"},
        {"Sample:sb", ""},
        {"Sample:arr", "0,0,0,"},
        {"Sample:farr", "0.0,0.0,"},
        {"Sample:computed", "c=42"},
        {"Sample:label", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(table.GetText(&a, Index(c.path)), c.text) << c.path;
    EXPECT_STREQ(table.GetText(&a, -1), "");
    EXPECT_STREQ(table.GetText(&a, 99), "");
}

TEST_F(AttributeTableTest, OneTableServesEveryInstance) {
    b.i = 77;
    b.str = "other";
    EXPECT_STREQ(table.GetText(&b, Index("Sample:i")), "77");
    EXPECT_STREQ(table.GetText(&b, Index("Sample:str")), "other");
    EXPECT_EQ(table.GetAddress(&b, Index("Sample:s")), &b.s);
    // An item's address maps onto whichever instance is passed, here b's fields and b itself.
    EXPECT_EQ(table.GetAddress(&b, Index("Sample")), &b);
    // A fixed item lives at its declared address for every instance.
    EXPECT_EQ(table.GetAddress(&b, Index("Sample:computed")), &kComputed);
    EXPECT_EQ(table.GetAddress(&b, 99), nullptr);
    // Writing through the shared table into b leaves a's value untouched.
    table.SetText(&b, Index("Sample:i"), "5");
    EXPECT_EQ(b.i, 5);
    EXPECT_EQ(a.i, 10);
}

TEST_F(AttributeTableTest, WritingFromText) {
    struct Case {
        const char* path;
        const char* text;
        const char* after;
    };
    // -1 wraps to 4294967295 in the 32-bit unsigned field, and 200 stored in an int8_t becomes 200
    // - 256 = -56; a leading number is read and the rest ignored, as with "7abc".
    const Case cases[] = {
        {"Sample:i", "-12", "-12"},
        {"Sample:i", "7abc", "7"},
        {"Sample:f", "2.25", "2.25"},
        {"Sample:b", "uitrue", "true"},
        {"Sample:b", "1", "true"},
        {"Sample:b", "yes", "false"},
        {"Sample:b32", "true", "true"},
        {"Sample:c", "200", "-56"},  // stored with the type's width
        {"Sample:s", "-5", "-5"},
        {"Sample:uc", "255", "255"},
        {"Sample:us", "65535", "65535"},
        {"Sample:u", "-1", "4294967295"},
        {"Sample:str", "", ""},  // an empty text is written only into strings
        {"Sample:Flags:bit3", "1", "true"},
        {"Sample:Flags:bit3", "false", "false"},
    };
    for (const Case& c : cases) {
        table.SetText(&a, Index(c.path), c.text);
        EXPECT_STREQ(table.GetText(&a, Index(c.path)), c.after) << c.path << " <- " << c.text;
    }
    // bit3 was set and then cleared by the cases above, so flags ends back at 0.
    EXPECT_EQ(a.flags, 0u);
}

TEST_F(AttributeTableTest, TextsThatDoNotParseLeaveTheValue) {
    // Empty, blank, sign-only and non-numeric texts make SetText return false and leave both the
    // int and the float at their start values.
    for (const char* text : {"", "[+]5", "abc", "-", " "}) {
        EXPECT_FALSE(table.SetText(&a, Index("Sample:i"), text)) << text;
        EXPECT_EQ(a.i, 10) << text;
        EXPECT_FALSE(table.SetText(&a, Index("Sample:f"), text)) << text;
        EXPECT_EQ(a.f, 1.5f) << text;
    }
    EXPECT_TRUE(log.empty()) << "nothing written, nothing reported";
}

TEST_F(AttributeTableTest, EditorOnlyValuesAndTextsAreNotWritten) {
    // dw, sb, the label and the group refuse writes, so the fields keep their start values.
    for (const char* path : {"Sample:dw", "Sample:sb", "Sample:label", "Sample"})
        EXPECT_FALSE(table.SetText(&a, Index(path), "9")) << path;
    EXPECT_EQ(a.dw, 7u);
    EXPECT_EQ(a.sb, 5);
}

TEST_F(AttributeTableTest, Arrays) {
    struct Case {
        const char* text;
        int32_t expected[3];
    };
    const Case cases[] = {
        {"1,2,3", {1, 2, 0}},  // the last element has no comma after it
        {"1,2,3,", {1, 2, 3}},
        {"1,2,3,4,", {1, 2, 3}},  // count elements at most
        {"4,x,6,", {4, 0, 6}},    // an element that does not parse keeps its slot
    };
    for (const Case& c : cases) {
        // The array is zeroed before each case, so slots that are not written read 0.
        std::memset(a.arr, 0, sizeof a.arr);
        table.SetText(&a, Index("Sample:arr"), c.text);
        EXPECT_EQ(a.arr[0], c.expected[0]) << c.text;
        EXPECT_EQ(a.arr[1], c.expected[1]) << c.text;
        EXPECT_EQ(a.arr[2], c.expected[2]) << c.text;
    }
    // With the "%.1f" format, the stored -2 reads back as "-2.0".
    table.SetText(&a, Index("Sample:farr"), "0.5,-2,");
    EXPECT_STREQ(table.GetText(&a, Index("Sample:farr")), "0.5,-2.0,");
}

TEST_F(AttributeTableTest, ChangeCallbackGetsTheObjectAndThePath) {
    table.SetText(&b, Index("Sample:i"), "3");
    table.SetText(&b, Index("Sample:Flags:bit3"), "true");
    table.SetText(&b, Index("Sample:str"), "x");
    EXPECT_EQ(log, (std::vector<std::string>{"Sample:i", "Sample:Flags:bit3", "Sample:str"}));
    // The callback logs in call order, and setting bit 3 gives flags 8.
    EXPECT_EQ(b.flags, 8u);
}

TEST_F(AttributeTableTest, AccessorPairGetsTheObjectAndReportsNothing) {
    b.computed = 1;
    // The accessor setter doubles 4 into 8; no path is logged even though LogChange was passed for
    // this item.
    EXPECT_TRUE(table.SetText(&b, Index("Sample:computed"), "4"));
    EXPECT_EQ(b.computed, 8);
    EXPECT_STREQ(table.GetText(&b, Index("Sample:computed")), "c=8");
    EXPECT_TRUE(log.empty());
}

TEST_F(AttributeTableTest, BoundObjectForms) {
    // Once an object is bound, the forms without an object argument act on it.
    table.SetObject(&b);
    EXPECT_EQ(table.GetObject(), &b);
    table.SetText(Index("Sample:i"), "99");
    EXPECT_EQ(b.i, 99);
    EXPECT_STREQ(table.GetText(Index("Sample:i")), "99");
    EXPECT_EQ(table.GetAddress(Index("Sample:i")), &b.i);
}

TEST_F(AttributeTableTest, ACallbackUsingTheTableForAnotherObjectRedirectsNothing) {
    // The callback writes into another object through the same table (rebinding it); the
    // caller's object is passed explicitly and stays the target of its own accesses.
    struct Pair {
        Sample* other;
        CYOXEditHook* table;
    };
    // Static so the captureless callback, which must convert to a plain function pointer, can
    // reach the table and the other object.
    static Pair pair;
    CYOXEditHook t2;
    Sample x, y;
    auto describe = [](Sample& o, CIEditHook* h) {
        // This table has no group, so "i" is item 0 and "j", bound to computed, is item 1.
        h->EditInt(
            &o.i, "i", 1, "",
            [](void*, const char*, void*, CYOXMessage*) {
                pair.table->SetObject(pair.other);
                pair.table->SetText(pair.other, 1, "1000");
            },
            &o);
        h->EditInt(&o.computed, "j");
    };
    pair = {&y, &t2};
    t2.Build(&x, [&](CIEditHook* h) { describe(x, h); });
    // Writing item 0 of x runs the callback, which rebinds t2 to y and writes 1000 into y's item
    // 1; the next write, with x passed explicitly, still lands in x.
    t2.SetText(&x, 0, "5");
    t2.SetText(&x, 1, "6");
    EXPECT_EQ(x.i, 5);
    EXPECT_EQ(x.computed, 6);
    EXPECT_EQ(y.computed, 1000);
    EXPECT_EQ(y.i, 10);
    EXPECT_EQ(t2.GetObject(), &y) << "the callback rebound the table";
}

TEST(AttributeTableSkip, DetachedGroupsAreNotRecorded) {
    struct Obj {
        int32_t a = 0, b = 0, c = 0, d = 0;
    } o;
    CYOXEditHook t;
    t.Build(&o, [&](CIEditHook* h) {
        h->BeginGroup(&o, "Root");
        h->PushGroup();
        h->EditInt(&o.a, "a");
        // The List group and everything nested under it are left out of the table; "d", declared
        // after they close, is still recorded under Root at index 2.
        h->BeginGroup(&o, "List", 5, "", nullptr, nullptr, 0, 1);
        h->PushGroup();
        h->BeginGroup(&o.b, "Entry", 5, "", nullptr, nullptr, 1, 1);
        h->PushGroup();
        h->BeginGroup(&o.b, "Inner");
        h->PushGroup();
        h->EditInt(&o.b, "b");
        h->PopGroup();
        h->EditInt(&o.c, "c");
        h->PopGroup();
        h->PopGroup();
        h->EditInt(&o.d, "d");
        h->PopGroup();
    });
    ASSERT_EQ(t.GetCount(), 3);
    EXPECT_STREQ(t.GetPath(0), "Root");
    EXPECT_STREQ(t.GetPath(1), "Root:a");
    EXPECT_STREQ(t.GetPath(2), "Root:d");
    EXPECT_EQ(t.GetAddress(&o, 2), &o.d);
}

TEST(AttributeTableSkip, BuildDeclaresOnlyOnce) {
    int32_t v = 0;
    int calls = 0;
    CYOXEditHook t;
    // Build is called three times on the same table, but the callback runs only the first time.
    for (int i = 0; i < 3; ++i)
        t.Build(&v, [&](CIEditHook* h) {
            ++calls;
            h->EditInt(&v, "v");
        });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t.GetCount(), 1);
    // Clear leaves the declared items in place.
    t.Clear();
    EXPECT_EQ(t.GetCount(), 1) << "tables are never cleared";
}

TEST_F(AttributeTableTest, PathListEndsEveryLineWithCrLf) {
    const std::string list = table.GetPathList();
    // The first 16 characters are "Sample", CRLF, "Sample:i", and the last 14 are "Sample:label"
    // with its CRLF, so the list ends with a line break.
    EXPECT_EQ(list.substr(0, 16), "Sample\r\nSample:i");
    EXPECT_EQ(list.substr(list.size() - 14), "Sample:label\r\n");
    size_t lines = 0;
    // Counting CRLF pairs gives one per item, 19.
    for (size_t p = 0; (p = list.find("\r\n", p)) != std::string::npos; p += 2)
        ++lines;
    EXPECT_EQ(lines, 19u);
}

}  // namespace
