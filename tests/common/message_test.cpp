// CYOXMessage: modes, marks, data words, result ownership, copy and CRC16.
#include <gtest/gtest.h>

#include "archive_test_helpers.h"

using namespace yoxtest;

// A new message writes into an empty buffer at archive version 15, with no result, a script
// reference of -1 and no marks.
TEST(Message, StartsEmptyInStoreMode) {
    CYOXMessage msg;
    EXPECT_EQ(msg.getMode(), SM_WRITE);
    EXPECT_EQ(msg.getMsgSize(), 0);
    EXPECT_EQ(msg.getMsgPos(), 0);
    EXPECT_EQ(msg.getData(), 0);
    EXPECT_EQ(msg.getSystemData(), 0);
    EXPECT_EQ(msg.getExecuteCount(), 0);
    EXPECT_EQ(msg.GetArchiveVersion(), 15);
    EXPECT_EQ(msg.getResult(), nullptr);
    EXPECT_EQ(msg.GetScriptRef(), -1);
    EXPECT_EQ(msg.getIndex(), 0);
}

TEST(Message, SetModeRewindsAndOnlyOneMeansLoad) {
    CYOXMessage msg;
    int32_t v = 3;
    msg.SerialInt(v);
    EXPECT_EQ(msg.getMsgPos(), 4);
    // SerialInt wrote 4 bytes; setMode rewinds to 0, and any value other than SM_READ, such as 7,
    // selects SM_WRITE.
    msg.setMode(SM_READ);
    EXPECT_EQ(msg.getMode(), SM_READ);
    EXPECT_EQ(msg.getMsgPos(), 0);
    msg.setMode(7);
    EXPECT_EQ(msg.getMode(), SM_WRITE);
    EXPECT_EQ(msg.getMsgPos(), 0);
}

// Rewinding keeps the 12 bytes: the new int overwrites bytes 0 to 3 and the size stays at the
// furthest byte written.
TEST(Message, RewindingToStoreDoesNotShrink) {
    CYOXMessage msg;
    for (int32_t i = 0; i < 3; ++i)
        msg.SerialInt(i);
    ASSERT_EQ(msg.getMsgSize(), 12);
    msg.setMode(SM_WRITE);
    int32_t v = 9;
    msg.SerialInt(v);
    EXPECT_EQ(msg.getMsgSize(), 12);
}

TEST(Message, MarksArePushedOnlyInStoreModeAndAtMostTen) {
    CYOXMessage msg;
    // Twelve marks are pushed but only ten are kept; mark k holds the position before int k, so
    // mark 3 is 3 * 4 = 12.
    for (int32_t i = 0; i < 12; ++i) {
        msg.PushAddress();
        msg.SerialInt(i);
    }
    EXPECT_EQ(msg.getIndex(), 10);
    msg.setIndexPos(3);
    EXPECT_EQ(msg.getMsgPos(), 12);
    msg.setMode(SM_READ);
    // While loading, PushAddress adds no mark, here and on the fresh loading message below.
    msg.PushAddress();
    EXPECT_EQ(msg.getIndex(), 10);
    // Marks survive the mode switch: mark 9 is at 36, so the read yields 9 and leaves the cursor
    // at 40, which the out-of-range mark 10 then does not move.
    msg.setIndexPos(9);
    int32_t v = 0;
    msg.SerialInt(v);
    EXPECT_EQ(v, 9);
    msg.setIndexPos(10);  // out of range: ignored
    EXPECT_EQ(msg.getMsgPos(), 40);
    msg.ResetAddress();
    EXPECT_EQ(msg.getIndex(), 0);

    CYOXMessage loading;
    loading.setMode(SM_READ);
    loading.PushAddress();
    EXPECT_EQ(loading.getIndex(), 0);
}

TEST(Message, ResultIsOwnedAndReplaced) {
    CYOXMessage msg;
    auto first = std::make_unique<CYOXMessage>();
    int32_t v = 5;
    first->SerialInt(v);
    CIArchive* raw = first.get();
    // setResult takes ownership of the unique pointer, getResult returns the raw pointer, and a
    // later setResult destroys the result it replaces.
    msg.setResult(std::move(first));
    EXPECT_EQ(msg.getResult(), raw);
    msg.setResult(std::make_unique<CYOXMessage>());  // the first result is destroyed (ASan checks)
    EXPECT_NE(msg.getResult(), nullptr);
    msg.IncExecuteCount();
    msg.IncExecuteCount();
    EXPECT_EQ(msg.getExecuteCount(), 2);
    msg.SetExecuteCount(0);
    EXPECT_EQ(msg.getExecuteCount(), 0);
}

TEST(Message, CopyTakesDataBytesAndModeExactly) {
    CYOXMessage src;
    src.setData(77);
    for (int32_t i = 0; i < 20; ++i)
        src.SerialInt(i);  // 80 bytes: heap buffer
    src.setMode(SM_READ);

    CYOXMessage dst;
    for (int32_t i = 0; i < 40; ++i)
        dst.SerialInt(i);  // larger earlier content
    // Assignment replaces dst's 160 bytes with exactly src's 80 rather than overlaying them, and
    // takes src's data word, mode and position.
    dst = src;
    EXPECT_EQ(dst.getData(), 77);
    EXPECT_EQ(dst.getMode(), SM_READ);
    EXPECT_EQ(dst.getMsgPos(), 0);
    EXPECT_EQ(BytesOf(dst), BytesOf(src));

    CYOXMessage copy(src);
    EXPECT_EQ(BytesOf(copy), BytesOf(src));
    int32_t v = -1;
    copy.SerialInt(v);
    EXPECT_EQ(v, 0);
    // The copies are independent.
    copy.setMode(SM_WRITE);
    // Rewriting the copy's first int to 1234 leaves src's first int at 0, so each message has its
    // own buffer.
    int32_t w = 1234;
    copy.SerialInt(w);
    EXPECT_NE(BytesOf(copy), BytesOf(src));
}

TEST(Message, Crc16Modbus) {
    CYOXMessage msg;
    msg.WriteRaw("123456789", 9);
    // CRC16 takes a start and a length, clips the range to the written bytes, and returns the
    // initial 0xFFFF when nothing is covered, as for start 9 or -1.
    EXPECT_EQ(msg.CRC16(0, 9), 0x4B37);    // the CRC-16/MODBUS check value
    EXPECT_EQ(msg.CRC16(0, 100), 0x4B37);  // clipped to the buffer
    EXPECT_EQ(msg.CRC16(9, 1), 0xFFFF);    // nothing covered: the initial value
    EXPECT_EQ(msg.CRC16(-1, 4), 0xFFFF);
    // CRC16(2, 7) covers the bytes "3456789", so it must equal the free function over the same
    // bytes.
    EXPECT_EQ(YOXCrc16(reinterpret_cast<const uint8_t*>("3456789"), 7), msg.CRC16(2, 7));
}

TEST(Message, RewindClearsAnEarlierReadError) {
    CYOXMessage msg;
    Load(msg, Bytes{1, 2});
    int32_t v = 0;
    // Only 2 bytes exist, so reading a 4-byte int fails; setMode then clears the error along with
    // rewinding.
    EXPECT_FALSE(msg.SerialInt(v));
    EXPECT_EQ(msg.GetError(), SERIAL_READ_PAST_END);
    msg.setMode(SM_READ);
    EXPECT_EQ(msg.GetError(), SERIAL_OK);
}
