#pragma once
// Text forms of property values, shared by the editor's property tree and the engine's
// attribute table. Parsers return false, and leave their output alone, when the text does
// not begin with a number (after optional blanks and a sign).

#include <cstdint>
#include <string>
#include <string_view>

namespace yox {

// A decimal integer as "%d" reads it, saturated to 64 bits.
bool ParseSigned(const char* text, int64_t& value);
// A decimal integer as "%u" / strtoul read it: a leading '-' negates modulo 2^64.
bool ParseUnsigned(const char* text, uint64_t& value);
bool ParseFloat(const char* text, double& value);

// Formats value with a declared printf format. A format that is not one floating-point
// conversion with plain text around it is replaced by "%f".
std::string FormatFloat(const char* format, float value);

// Comma-separated lists: characters are collected up to a comma; at each comma the element
// is converted and stored in the next slot. Stops at the end of the text or when count
// elements are stored; the text after the last comma is ignored. An element that does not
// parse leaves its slot unchanged.
void ParseIntArray(const char* text, int32_t* values, int count);
void ParseFloatArray(const char* text, float* values, int count);
// Each element followed by ",".
std::string FormatIntArray(const int32_t* values, int count);
std::string FormatFloatArray(const float* values, int count, const char* format);

// The last element of a property path ("Group:Sub:name" gives "name"; the editor
// reports names, the attribute table paths). Null gives "".
std::string_view PropertyLeafName(const char* path);

// Integer values of the integer type codes, read and written with the type's width.
int64_t LoadInteger(int type, const void* address);
void StoreInteger(int type, void* address, int64_t value);
// Whether a type code is one of the integer types (1, 6, 7, 8, 9, 10, 13, 16).
bool IsIntegerType(int type);
// Whether an integer type is unsigned (8, 9, 10, 13).
bool IsUnsignedType(int type);

}  // namespace yox
