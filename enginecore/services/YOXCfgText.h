#pragma once
// The configuration text of YOXCoreCfg: one "name=value" line per entry.
//
//   int     name=i-12        float   name=f2.500000    uint  name=u9
//   bool    name=true        string  name="text"       (objects are not written)
//
// Strings: a double quote is written as \" and other backslashes unchanged; a text
// ending in a backslash is written without its closing quote, which reads back the
// same. Entries the reader could not give back are left out of the text (and
// traced): names holding a blank, tab, line break or '=', texts holding a line break,
// and lines longer than kCfgMaxLine.
//
// Reading: lines end with LF (a CR before it is dropped); only the first
// blank-delimited token of a line counts, so values cannot hold blanks. Values are
// decoded as: true/false; plain digits (one '.' makes a float); "quoted text";
// f/i/u followed by digits (f and i may carry a '-'; "finf", "fnan" too); anything
// else is the whole value as text. Longer lines than kCfgMaxLine are skipped.

#include <cstddef>
#include <string>
#include <string_view>

class IYOXCoreCfg;
class YOXCoreCfg;

inline constexpr size_t kCfgMaxLine = 1022;  // bytes, without the line end

// Merges the entries of text into cfg through its setters (no reference cache).
void ParseCfgText(std::string_view text, IYOXCoreCfg& cfg);
// Decodes one line (without its line end) into cfg; false when it holds no entry.
bool ParseCfgLine(std::string_view line, IYOXCoreCfg& cfg);
// The text of every savable entry, in order of creation, lines ending with CR LF.
std::string FormatCfgText(const YOXCoreCfg& cfg);
