/*
 * Tests the text helpers for properties: formatting a float through a stored printf format,
 * parsing numbers from the start of a text, storing and loading integers at a property type's
 * width, and reading and writing comma-separated int arrays.
 */
#include <gtest/gtest.h>

#include "property/YOXPropertyText.h"
#include "property/YOXPropertyTypes.h"

namespace {

TEST(PropertyText, FloatFormats) {
    struct Case {
        const char* format;
        float value;
        const char* text;
    };
    // 2.125 is exact in binary and prints as 2.12, the same as printf gives for that value.
    const Case cases[] = {
        {"%f", 1.5f, "1.500000"},
        {"%.2f", 2.125f, "2.12"},
        {"x=%.1f%%", 3.0f, "x=3.0%"},
        {"%5.1e", 1000.0f, "1.0e+03"},
        {"%g", 0.25f, "0.25"},
        // Anything but one floating-point conversion falls back to "%f".
        {"%s", 1.0f, "1.000000"},
        {"%d", 1.0f, "1.000000"},
        {"%f%f", 1.0f, "1.000000"},
        {"none", 1.0f, "1.000000"},
        {nullptr, 1.0f, "1.000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(yox::FormatFloat(c.format, c.value), c.text) << (c.format ? c.format : "null");
}

TEST(PropertyText, NumbersMustBeginTheText) {
    int64_t s = 99;
    EXPECT_TRUE(yox::ParseSigned(" -12x", s));
    EXPECT_EQ(s, -12);
    // A rejected text leaves the output at 99, and a lone sign or any text before the digits
    // fails.
    for (const char* bad : {"", "x1", "[+]1", "-", "+"}) {
        s = 99;
        EXPECT_FALSE(yox::ParseSigned(bad, s)) << bad;
        EXPECT_EQ(s, 99);
    }
    uint64_t u = 0;
    // A minus sign is accepted for unsigned values and wraps, so -1 reads as UINT64_MAX.
    EXPECT_TRUE(yox::ParseUnsigned("-1", u));
    EXPECT_EQ(u, UINT64_MAX);
    double d = 0;
    EXPECT_TRUE(yox::ParseFloat("2.5e1", d));
    EXPECT_EQ(d, 25.0);
    EXPECT_FALSE(yox::ParseFloat("e1", d));
}

TEST(PropertyText, IntegersKeepTheirWidth) {
    uint8_t bytes[4] = {0, 0, 0, 0};
    // PT_USHORT keeps only the low 16 bits, so 70000 - 65536 = 4464.
    yox::StoreInteger(PT_USHORT, bytes, 70000);
    EXPECT_EQ(yox::LoadInteger(PT_USHORT, bytes), 70000 - 65536);
    EXPECT_EQ(bytes[2], 0) << "nothing beyond the value's width";
    // The byte 255 loads as -1 for PT_CHAR and as 255 for PT_UCHAR, so loading extends the sign by
    // type.
    yox::StoreInteger(PT_CHAR, bytes, 255);
    EXPECT_EQ(yox::LoadInteger(PT_CHAR, bytes), -1);
    EXPECT_EQ(yox::LoadInteger(PT_UCHAR, bytes), 255);
}

TEST(PropertyText, ArrayElementsOfAnyLength) {
    int32_t v[2] = {0, 0};
    // The 42-character element shows that parsing takes elements of any length, and formatting
    // ends each element with a comma.
    const std::string longElement = std::string(40, ' ') + "17";
    yox::ParseIntArray((longElement + ",3,").c_str(), v, 2);
    EXPECT_EQ(v[0], 17);
    EXPECT_EQ(v[1], 3);
    EXPECT_EQ(yox::FormatIntArray(v, 2), "17,3,");
}

}  // namespace
