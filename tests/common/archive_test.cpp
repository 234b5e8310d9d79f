// CIArchive value operations and composite wire forms, byte by byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "archive_test_helpers.h"
#include "common/CIFileSystemSerial.h"
#include "common/CYOXString.h"
#include "common/YOXDebug.h"

using namespace yoxtest;

// Each value takes four little-endian bytes. true stores as 1, and 1.5f, whose IEEE bits are
// 0x3FC00000, appears reversed as 00 00 C0 3F.
TEST(Archive, IntBoolFloatStoreAsTwelveBytes) {
    CYOXMessage msg;
    int32_t i = 1;
    bool b = true;
    float f = 1.5f;
    EXPECT_TRUE(msg.SerialInt(i));
    EXPECT_TRUE(msg.SerialBool(b));
    EXPECT_TRUE(msg.SerialFloat(f));
    EXPECT_EQ(BytesOf(msg), (Bytes{0x01, 0, 0, 0, 0x01, 0, 0, 0, 0x00, 0x00, 0xC0, 0x3F}));
}

// Every scalar kind: stored bytes, then loaded back to the same value.
TEST(Archive, ScalarWireFormsAndRoundTrip) {
    CYOXMessage msg;
    int32_t i32 = -2;
    uint32_t u32 = 0xA1B2C3D4u;
    int16_t s16 = -3;
    uint16_t u16 = 0xBEEF;
    int8_t s8 = -4;
    uint8_t u8 = 0xF0;
    int64_t i64 = -0x0102030405060708LL;
    int32_t uib = 7;
    bool bf = false;
    msg.Serial(i32);
    msg.Serial(u32);
    msg.Serial(s16);
    msg.Serial(u16);
    msg.Serial(s8);
    msg.Serial(u8);
    msg.Serial(i64);
    msg.SerialUIBoolean(uib);
    msg.Serial(bf);
    // Each value is stored at its own width in little-endian two's complement, with no tags or
    // padding. For example, -0x0102030405060708 is FEFDFCFBFAF9F8F8, written as F8 F8 F9 FA FB FC
    // FD FE.
    const Bytes expected = Concat({
        {0xFE, 0xFF, 0xFF, 0xFF},
        {0xD4, 0xC3, 0xB2, 0xA1},
        {0xFD, 0xFF},
        {0xEF, 0xBE},
        {0xFC},
        {0xF0},
        {0xF8, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE},
        {0x07, 0, 0, 0},  // uiboolean stores the integer unchanged
        {0, 0, 0, 0},
    });
    ASSERT_EQ(BytesOf(msg), expected);

    // Switching to load mode rereads the bytes just stored from their start.
    msg.setMode(SM_READ);
    int32_t ri32 = 0;
    uint32_t ru32 = 0;
    int16_t rs16 = 0;
    uint16_t ru16 = 0;
    int8_t rs8 = 0;
    uint8_t ru8 = 0;
    int64_t ri64 = 0;
    // Each read target starts at a value unlike its expected result, so every check proves the
    // load wrote it.
    int32_t ruib = 5;
    bool rbf = true;
    EXPECT_TRUE(msg.Serial(ri32));
    EXPECT_TRUE(msg.Serial(ru32));
    EXPECT_TRUE(msg.Serial(rs16));
    EXPECT_TRUE(msg.Serial(ru16));
    EXPECT_TRUE(msg.Serial(rs8));
    EXPECT_TRUE(msg.Serial(ru8));
    EXPECT_TRUE(msg.Serial(ri64));
    EXPECT_TRUE(msg.SerialUIBoolean(ruib));
    EXPECT_TRUE(msg.Serial(rbf));
    EXPECT_EQ(ri32, i32);
    EXPECT_EQ(ru32, u32);
    EXPECT_EQ(rs16, s16);
    EXPECT_EQ(ru16, u16);
    EXPECT_EQ(rs8, s8);
    EXPECT_EQ(ru8, u8);
    EXPECT_EQ(ri64, i64);
    EXPECT_EQ(ruib, 0);  // 7 is not exactly 1
    EXPECT_FALSE(rbf);
    // 4+4+2+2+1+1+8+4+4 = 30 bytes were stored, and reading ends exactly there, so each load
    // consumed what its store wrote.
    EXPECT_EQ(msg.getMsgPos(), msg.getMsgSize());
}

// Only a stored 1 loads as true or 1; 2, -1 and 0x101 all load as false or 0.
TEST(Archive, BooleansLoadTrueOnlyFromExactlyOne) {
    struct Case {
        int32_t stored;
        bool asBool;
        int32_t asUIBoolean;
    } cases[] = {{0, false, 0}, {1, true, 1}, {2, false, 0}, {-1, false, 0}, {0x101, false, 0}};
    for (const Case& c : cases) {
        CYOXMessage msg;
        Load(msg, Le32(c.stored));
        // b starts opposite to the expected result so that the load must overwrite it.
        bool b = !c.asBool;
        EXPECT_TRUE(msg.SerialBool(b));
        EXPECT_EQ(b, c.asBool) << c.stored;
        // Setting load mode again rereads the same four bytes for the UIBoolean form.
        msg.setMode(SM_READ);
        int32_t u = 99;
        EXPECT_TRUE(msg.SerialUIBoolean(u));
        EXPECT_EQ(u, c.asUIBoolean) << c.stored;
    }
}

// Three bytes cannot hold an int, a float or an int64. Each of these failed loads keeps its
// variable and the position unchanged and sets SERIAL_READ_PAST_END.
TEST(Archive, ShortScalarLoadLeavesVariableUnchangedAndSetsError2) {
    CYOXMessage msg;
    Load(msg, Bytes{1, 2, 3});
    int32_t v = 42;
    EXPECT_FALSE(msg.SerialInt(v));
    EXPECT_EQ(v, 42);
    EXPECT_EQ(msg.GetError(), SERIAL_READ_PAST_END);
    EXPECT_EQ(msg.getMsgPos(), 0);
    float f = 2.5f;
    EXPECT_FALSE(msg.SerialFloat(f));
    EXPECT_EQ(f, 2.5f);
    int64_t big = 9;
    EXPECT_FALSE(msg.SerialInt64(big));
    EXPECT_EQ(big, 9);
    // Two bytes still fit.
    uint16_t u = 0;
    // The recorded error does not block later reads: two bytes remain readable, and 01 02 loads as
    // 0x0201.
    EXPECT_TRUE(msg.SerialUInt16(u));
    EXPECT_EQ(u, 0x0201);
}

// The length n counts the terminating zero and is written twice, followed by the n bytes. "ab" has
// n = 3, and "" has n = 1 with a single zero byte.
TEST(Archive, EngineStringWireForm) {
    struct Case {
        const char* text;
        Bytes bytes;
    } cases[] = {
        {"ab", {0x03, 0, 0, 0, 0x03, 0, 0, 0, 0x61, 0x62, 0x00}},
        {"", {0x01, 0, 0, 0, 0x01, 0, 0, 0, 0x00}},
    };
    for (const Case& c : cases) {
        CYOXMessage msg;
        CYOXString s(c.text);
        EXPECT_TRUE(msg.SerialString(s));
        EXPECT_EQ(BytesOf(msg), c.bytes) << c.text;
        msg.setMode(SM_READ);
        CYOXString back("garbage");
        EXPECT_TRUE(msg.SerialString(back));
        EXPECT_EQ(back, c.text);
    }
}

TEST(Archive, EngineStringLoadRules) {
    {  // n = 0 and a missing length both yield the empty string
        CYOXMessage msg;
        Load(msg, Le32(0));
        CYOXString s("x");
        EXPECT_TRUE(msg.SerialString(s));
        EXPECT_TRUE(s.empty());
        CYOXMessage none;
        Load(none, {});
        CYOXString t("y");
        // With no bytes at all, the length cannot be read; the result is not checked, only that t
        // is emptied.
        none.SerialString(t);
        EXPECT_TRUE(t.empty());
    }
    {  // negative n forces error 2 and an empty string
        CYOXMessage msg;
        Load(msg, Concat({Le32(-5), Le32(3), Text("ab", true)}));
        CYOXString s("x");
        EXPECT_FALSE(msg.SerialString(s));
        EXPECT_TRUE(s.empty());
        EXPECT_EQ(msg.GetError(), SERIAL_READ_PAST_END);
    }
    {  // above the maximum: refused
        CYOXMessage msg;
        // "hello" has n = 6, so a maximum of 5 refuses it while a maximum of 6 reads it; the limit
        // is inclusive.
        Load(msg, Concat({Le32(6), Le32(6), Text("hello", true)}));
        CYOXString s;
        EXPECT_FALSE(msg.SerialString(s, 5));
        EXPECT_TRUE(s.empty());
        EXPECT_EQ(msg.GetError(), SERIAL_READ_PAST_END);
        // Setting load mode again lets the refused string be read afresh from position 0.
        msg.setMode(SM_READ);
        EXPECT_TRUE(msg.SerialString(s, 6));
        EXPECT_EQ(s, "hello");
    }
    {  // a stream that already failed reads nothing
        CYOXMessage msg;
        Load(msg, Concat({Le32(3), Le32(3), Text("ab", true)}));
        msg.GetMemFile().SetError(SERIAL_READ_PAST_END);
        CYOXString s("keep");
        EXPECT_FALSE(msg.SerialString(s));
        EXPECT_EQ(s, "keep");
        EXPECT_EQ(msg.getMsgPos(), 0);
    }
    {  // a block announcing more bytes than the stream holds fails with error 2
        CYOXMessage msg;
        // 0x7FFFFFF0 is far more than the two bytes present, so the load fails without taking any
        // text.
        Load(msg, Concat({Le32(0x7FFFFFF0), Le32(0x7FFFFFF0), Text("ab")}));
        CYOXString s("x");
        EXPECT_FALSE(msg.SerialString(s));
        EXPECT_TRUE(s.empty());
        EXPECT_EQ(msg.GetError(), SERIAL_READ_PAST_END);
    }
    {  // the string takes the first n - 1 bytes, read as zero-terminated text
        CYOXMessage msg;
        // With n = 4 and no zero in the data, the fourth byte is dropped and the text ends after
        // three characters.
        Load(msg, Concat({Le32(4), Le32(4), Text("abcd")}));
        CYOXString s;
        EXPECT_TRUE(msg.SerialString(s));
        EXPECT_EQ(s, "abc");
    }
}

// A script string writes its length twice without a terminator, whereas a C string writes its
// length once followed by the bare characters.
TEST(Archive, ScriptStringAndCStringWireForms) {
    CYOXMessage msg;
    std::string s = "ab";
    EXPECT_TRUE(msg.SerialScriptString(s));
    EXPECT_EQ(BytesOf(msg), (Bytes{0x02, 0, 0, 0, 0x02, 0, 0, 0, 0x61, 0x62}));

    CYOXMessage c;
    char buf[256] = "ab";
    EXPECT_TRUE(c.SerialCString(buf, sizeof buf));
    EXPECT_EQ(BytesOf(c), (Bytes{0x02, 0, 0, 0, 0x61, 0x62}));

    msg.setMode(SM_READ);
    std::string back;
    EXPECT_TRUE(msg.SerialScriptString(back));
    EXPECT_EQ(back, "ab");
    c.setMode(SM_READ);
    char out[256];
    std::memset(out, 'z', sizeof out);
    // out is filled with 'z' beforehand, so EXPECT_STREQ proves that the load wrote a terminator.
    EXPECT_TRUE(c.SerialCString(out, sizeof out));
    EXPECT_STREQ(out, "ab");
}

// The length says 4, so the text needs 5 bytes with its terminator, and the 4-byte buffer is
// refused. The buffer is emptied, and the following Le32(77) is not reached.
TEST(Archive, CStringThatDoesNotFitIsNotRead) {
    CYOXMessage msg;
    Load(msg, Concat({Le32(4), Text("abcd"), Le32(77)}));
    char small[4];
    std::memset(small, 'z', sizeof small);
    EXPECT_FALSE(msg.SerialCString(small, sizeof small));  // 4 characters need 5 bytes
    EXPECT_EQ(small[0], 0);
    EXPECT_EQ(msg.getMsgPos(), 4);  // length consumed, characters left in the stream
}

// A block stores a four-byte length and then the bytes themselves.
TEST(Archive, ByteBlockLoadZeroesAndSkipsTooLongBlocks) {
    CYOXMessage msg;
    int32_t len = 3;
    uint8_t data[3] = {9, 8, 7};
    msg.SerialBlock(data, len, 3);
    EXPECT_EQ(BytesOf(msg), (Bytes{3, 0, 0, 0, 9, 8, 7}));

    msg.setMode(SM_READ);
    uint8_t big[6];
    std::memset(big, 0xEE, sizeof big);
    int32_t got = 0;
    // A buffer of 6 receives the 3 stored bytes, and its remaining 3 bytes are zeroed rather than
    // left at 0xEE.
    EXPECT_TRUE(msg.SerialBlock(big, got, 6));
    EXPECT_EQ(got, 3);
    EXPECT_EQ(Bytes(big, big + 6), (Bytes{9, 8, 7, 0, 0, 0}));

    // A 2-byte buffer is too small for 3 bytes. got still reports 3, the buffer is zeroed, and the
    // stream stops after the length at position 4.
    msg.setMode(SM_READ);
    uint8_t tiny[2] = {0xEE, 0xEE};
    EXPECT_FALSE(msg.SerialBlock(tiny, got, 2));
    EXPECT_EQ(got, 3);
    EXPECT_EQ(tiny[0], 0);
    EXPECT_EQ(tiny[1], 0);
    EXPECT_EQ(msg.getMsgPos(), 4);
}

// Width 1 or 2 is the size of a length prefix, so "abc" gets 03 or 03 00. Width 3 is a fixed field
// that cuts "abcdef" to "abc".
TEST(Archive, LStringWidths) {
    struct Case {
        int width;
        std::string value;
        Bytes bytes;
    } cases[] = {
        {1, "abc", {3, 'a', 'b', 'c'}},
        {2, "abc", {3, 0, 'a', 'b', 'c'}},
        {3, "abcdef", {'a', 'b', 'c'}},
        {1, "", {0}},
    };
    for (const Case& c : cases) {
        CYOXMessage msg;
        std::string v = c.value;
        EXPECT_TRUE(msg.SerialLString(v, c.width));
        EXPECT_EQ(BytesOf(msg), c.bytes) << c.width;
        msg.setMode(SM_READ);
        std::string back;
        EXPECT_TRUE(msg.SerialLString(back, c.width));
        EXPECT_EQ(back, c.width > 2 ? c.value.substr(0, c.width) : c.value);
    }
    // A width longer than the value pads with zeros instead of reading past its end.
    CYOXMessage msg;
    std::string shortValue = "a";
    msg.SerialLString(shortValue, 3);
    // A fixed field longer than its value is padded with zeros, so "a" in width 3 stores 'a' 0 0.
    EXPECT_EQ(BytesOf(msg), (Bytes{'a', 0, 0}));
}

// Raw writes work only while storing; in load mode they fail and leave the size and position
// alone.
TEST(Archive, RawBytesOnlyInStoreMode) {
    CYOXMessage msg;
    EXPECT_TRUE(msg.WriteRaw("xyz", 3));
    EXPECT_EQ(BytesOf(msg), Text("xyz"));
    msg.setMode(SM_READ);
    EXPECT_FALSE(msg.WriteRaw("q", 1));
    EXPECT_EQ(msg.getMsgSize(), 3);
    EXPECT_EQ(msg.getMsgPos(), 0);
}

TEST(Archive, TypedPointerWireFormAndTypeCheck) {
    int target = 0;
    void* p = &target;
    CYOXMessage msg;
    // The wire form is Le32(32), then the type name zero-padded to 32 bytes, then the address as 8
    // bytes.
    EXPECT_TRUE(msg.SerialPtr(p, "CYOXWindow"));
    Bytes name = Text("CYOXWindow");
    name.resize(32, 0);
    const auto value = static_cast<int64_t>(reinterpret_cast<intptr_t>(&target));
    Bytes v(8);
    std::memcpy(v.data(), &value, 8);
    EXPECT_EQ(BytesOf(msg), Concat({Le32(32), name, v}));

    msg.setMode(SM_READ);
    void* back = nullptr;
    EXPECT_TRUE(msg.SerialPtr(back, "CYOXWindow"));
    EXPECT_EQ(back, &target);

    // Loading with another type name fails and sets the pointer to null instead of keeping the
    // stored address.
    msg.setMode(SM_READ);
    void* wrong = &target;
    EXPECT_FALSE(msg.SerialPtr(wrong, "IRender"));
    EXPECT_EQ(wrong, nullptr);
}

// An empty nested message is a single zero length. A non-empty one writes its length twice and
// then its bytes.
TEST(Archive, NestedMessageWireForms) {
    CYOXMessage empty;
    CYOXMessage outer;
    EXPECT_TRUE(outer.SerialMessage(empty));
    EXPECT_EQ(BytesOf(outer), (Bytes{0, 0, 0, 0}));

    CYOXMessage inner;
    int32_t v = 0x11223344;
    inner.SerialInt(v);
    CYOXMessage outer2;
    outer2.SerialMessage(inner);
    EXPECT_EQ(BytesOf(outer2), Concat({Le32(4), Le32(4), {0x44, 0x33, 0x22, 0x11}}));

    outer2.setMode(SM_READ);
    // The version is set on the outer archive, and the loaded message inherits 12, starting in
    // load mode at position 0.
    outer2.SetArchiveVersion(12);
    CYOXMessage loaded;
    EXPECT_TRUE(outer2.SerialMessage(loaded));
    EXPECT_EQ(loaded.getMode(), SM_READ);
    EXPECT_EQ(loaded.getMsgPos(), 0);
    EXPECT_EQ(loaded.GetArchiveVersion(), 12);
    int32_t r = 0;
    EXPECT_TRUE(loaded.SerialInt(r));
    EXPECT_EQ(r, 0x11223344);
}

// 0x6400000 and both negative lengths are refused. The nested message ends empty, in load mode,
// with the error set.
TEST(Archive, NestedMessageLimitAndDamage) {
    struct Case {
        int32_t n;
        bool accepted;
    } cases[] = {{0x6400000, false}, {-1, false}, {int32_t(0x80000000), false}};
    for (const Case& c : cases) {
        CYOXMessage outer;
        Load(outer, Concat({Le32(c.n), Le32(c.n), Text("abcd")}));
        CYOXMessage m;
        EXPECT_EQ(outer.SerialMessage(m), c.accepted);
        EXPECT_EQ(m.getMsgSize(), 0);
        EXPECT_EQ(m.GetError(), SERIAL_READ_PAST_END);
        EXPECT_EQ(m.getMode(), SM_READ);
        // Only the first length is consumed, so the outer archive stays at position 4.
        EXPECT_EQ(outer.getMsgPos(), 4) << "the refused block stays unread";
    }
    {  // within the limit but longer than the stream: fails without reserving it
        // 0x63FFFFF is under the limit, but only four bytes follow; the load fails on the outer
        // archive and m stays empty.
        CYOXMessage outer;
        Load(outer, Concat({Le32(0x63FFFFF), Le32(0x63FFFFF), Text("abcd")}));
        CYOXMessage m;
        EXPECT_FALSE(outer.SerialMessage(m));
        EXPECT_EQ(m.getMsgSize(), 0);
        EXPECT_EQ(outer.GetError(), SERIAL_READ_PAST_END);
    }
    {  // n = 0 only switches to load mode
        // A zero length only puts m in load mode at position 0; its earlier int is not checked
        // here.
        CYOXMessage outer;
        Load(outer, Le32(0));
        CYOXMessage m;
        int32_t x = 5;
        m.SerialInt(x);
        EXPECT_TRUE(outer.SerialMessage(m));
        EXPECT_EQ(m.getMode(), SM_READ);
        EXPECT_EQ(m.getMsgPos(), 0);
    }
}

// Over CIFileSystemSerial, a file holds the same wire form as a memory message. The third read
// finds no bytes left and fails with SERIAL_READ_PAST_END.
TEST(Archive, LoadingFromAFileThroughTheSerial) {
    VectorFile file(Concat({Le32(3), Le32(3), Text("ab", true), Le32(-7)}));
    CIFileSystemSerial serial(&file);
    CIArchive ar(&serial, SM_READ);
    CYOXString s;
    int32_t v = 0;
    EXPECT_TRUE(ar.SerialString(s));
    EXPECT_TRUE(ar.SerialInt(v));
    EXPECT_EQ(s, "ab");
    EXPECT_EQ(v, -7);
    EXPECT_FALSE(ar.SerialInt(v));
    EXPECT_EQ(ar.GetError(), SERIAL_READ_PAST_END);

    VectorFile out;
    CIFileSystemSerial outSerial(&out);
    CIArchive writer(&outSerial, SM_WRITE);
    CYOXString t("ab");
    writer.SerialString(t);
    EXPECT_EQ(out.data, Concat({Le32(3), Le32(3), Text("ab", true)}));
}

// The "threadsafe" death-test style runs the body in a freshly started child process. Two messages
// are built there, yet the byte-order line must reach the debug sink exactly once as
// "\nLitteEndian=0\n", with nothing on stdout.
TEST(Archive, ByteOrderLineGoesToTheDebugOutputNotStdout) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh process, so this archive is the first one constructed there.
    EXPECT_EXIT(
        {
            std::string said;
            yox::SetDebugSink([&](std::string_view t) { said += t; });
            testing::internal::CaptureStdout();
            CYOXMessage first;
            CYOXMessage second;
            const std::string out = testing::internal::GetCapturedStdout();
            std::exit(said == "\nLitteEndian=0\n" && out.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
