// CIMemFile and CIFileSystemSerial: growth, cursor and error rules.
#include <gtest/gtest.h>

#include "archive_test_helpers.h"
#include "common/CIFileSystemSerial.h"
#include "common/CIMemFile.h"

using namespace yoxtest;

// A fresh file holds 32 bytes inline plus one more byte for a zero terminator, so a 32-byte write
// fills it without growing and index 32 still reads 0.
TEST(MemFile, StartsInlineWithCapacity32) {
    CIMemFile f;
    EXPECT_EQ(f.GetCapacity(), 32);
    EXPECT_EQ(f.GetSize(), 0);
    EXPECT_EQ(f.Tell(), 0);
    EXPECT_EQ(f.GetError(), SERIAL_OK);
    EXPECT_EQ(f.GetBuffer()[0], 0);
    // 32 bytes still fit inline.
    const Bytes b(32, 0x41);
    EXPECT_EQ(f.Write(b.data(), 32), 32);
    EXPECT_EQ(f.GetCapacity(), 32);
    EXPECT_EQ(f.GetBuffer()[32], 0);
}

// One byte past the inline 32 forces the first growth; the test pins that capacity at 130 and
// checks both the copied bytes and the terminator after byte 33.
TEST(MemFile, Writing33BytesGrowsTo130AndKeepsTerminator) {
    CIMemFile f;
    Bytes b(33);
    for (int i = 0; i < 33; ++i)
        b[i] = uint8_t(i + 1);
    EXPECT_EQ(f.Write(b.data(), 33), 33);
    EXPECT_EQ(f.GetCapacity(), 130);
    EXPECT_EQ(f.GetSize(), 33);
    EXPECT_EQ(Bytes(f.GetBuffer(), f.GetBuffer() + 33), b);
    EXPECT_EQ(f.GetBuffer()[33], 0);
}

TEST(MemFile, GrowthKeepsOldContentAcrossSeveralSteps) {
    CIMemFile f;
    Bytes all;
    // 50 chunks of 37 bytes give 1850 bytes across several growths; each chunk is filled with its
    // round number, so a lost or shifted chunk breaks the comparison.
    for (int round = 0; round < 50; ++round) {
        Bytes chunk(37, uint8_t(round));
        f.Write(chunk.data(), int(chunk.size()));
        all.insert(all.end(), chunk.begin(), chunk.end());
    }
    ASSERT_EQ(f.GetSize(), int(all.size()));
    EXPECT_EQ(Bytes(f.GetBuffer(), f.GetBuffer() + all.size()), all);
    EXPECT_EQ(f.GetBuffer()[all.size()], 0);
    EXPECT_GE(f.GetCapacity(), f.GetSize());
}

TEST(MemFile, SeekBeyondCapacityGrowsAtLeastToTheWriteEnd) {
    CIMemFile f;
    // The position may pass both size and capacity; the next write grows the buffer to cover
    // position plus count, here 1000 + 2 = 1002.
    f.Seek(1000);
    const uint8_t v[2] = {7, 8};
    EXPECT_EQ(f.Write(v, 2), 2);
    EXPECT_GE(f.GetCapacity(), 1002);
    EXPECT_EQ(f.GetSize(), 1002);
    // The gap reads as zero bytes and the terminator follows the data.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(f.GetBuffer()[i], 0) << i;
    EXPECT_EQ(f.GetBuffer()[1000], 7);
    EXPECT_EQ(f.GetBuffer()[1002], 0);
}

TEST(MemFile, ReadPastEndFailsWithoutMovingTheCursor) {
    CIMemFile f;
    const uint8_t v[4] = {1, 2, 3, 4};
    f.Write(v, 4);
    f.Seek(2);
    uint8_t out[4] = {9, 9, 9, 9};
    // Size 4 and cursor 2 mean three bytes would end at 5, past the end, so the read is all or
    // nothing: -1, an error, and cursor and output untouched, while two bytes fit exactly.
    EXPECT_EQ(f.Read(out, 3), -1);
    EXPECT_EQ(f.GetError(), SERIAL_READ_PAST_END);
    EXPECT_EQ(f.Tell(), 2);
    EXPECT_EQ(out[0], 9);  // nothing copied
    EXPECT_EQ(f.Read(out, 2), 2);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 4);
}

// Size is the furthest byte ever written: overwriting 4 of 12 bytes at the start keeps 12 and
// leaves byte 4 as it was.
TEST(MemFile, RewindAndShorterWriteKeepsSize) {
    CIMemFile f;
    const Bytes twelve(12, 0x55);
    f.Write(twelve.data(), 12);
    f.Seek(0);
    const uint8_t four[4] = {1, 2, 3, 4};
    f.Write(four, 4);
    EXPECT_EQ(f.GetSize(), 12);
    EXPECT_EQ(f.GetBuffer()[4], 0x55);
}

TEST(MemFile, NegativeCountsAndPositionsAreRefused) {
    CIMemFile f;
    uint8_t b[4] = {};
    EXPECT_EQ(f.Write(b, -1), -1);
    EXPECT_EQ(f.Read(b, -1), -1);
    // A negative position is accepted by Seek but then makes every transfer fail, even a zero-byte
    // read, and nothing is written.
    f.Seek(-5);
    EXPECT_EQ(f.Write(b, 4), -1);
    EXPECT_EQ(f.Read(b, 0), -1);
    EXPECT_EQ(f.GetSize(), 0);
}

// The constructor records the file's size of 5 and seeks the file to its start, so its own
// position of 3 does not carry over.
TEST(FileSystemSerial, RecordsSizeSeeksToStartAndReadsThroughTheFile) {
    VectorFile file(Bytes{1, 2, 3, 4, 5});
    file.pos = 3;
    CIFileSystemSerial serial(&file);
    EXPECT_EQ(serial.GetSize(), 5);
    EXPECT_EQ(serial.Tell(), 0);
    uint8_t out[5] = {};
    EXPECT_EQ(serial.Read(out, 5), 5);
    EXPECT_EQ(out[4], 5);
    serial.Seek(4);
    EXPECT_EQ(serial.Read(out, 2), -1);
    EXPECT_EQ(serial.GetError(), SERIAL_READ_PAST_END);
}

// The size is only recorded at construction: the underlying file grows to 3 bytes but GetSize
// still reports 0.
TEST(FileSystemSerial, WritesDoNotChangeTheRecordedSize) {
    VectorFile file;
    CIFileSystemSerial serial(&file);
    const uint8_t v[3] = {1, 2, 3};
    EXPECT_EQ(serial.Write(v, 3), 3);
    EXPECT_EQ(file.data.size(), 3u);
    EXPECT_EQ(serial.GetSize(), 0);
}

// With no file, reads report the same past-end error as a short file, while writes report a
// distinct no-file error.
TEST(FileSystemSerial, WithoutFileReadsFailWith2AndWritesWith3) {
    CIFileSystemSerial serial(nullptr);
    uint8_t b[1] = {};
    EXPECT_EQ(serial.Read(b, 1), -1);
    EXPECT_EQ(serial.GetError(), SERIAL_READ_PAST_END);
    EXPECT_EQ(serial.Write(b, 1), -1);
    EXPECT_EQ(serial.GetError(), SERIAL_NO_FILE);
}
