#pragma once
// Names of ZIP entries. Stored names use "/" between folders and never leave the folder
// an archive is extracted into.

#include <optional>
#include <string>
#include <string_view>

// The relative path an entry extracts to ("a/b.txt", or "a/b/" for a folder), with "\"
// read as "/" and empty and "." parts dropped. Refused (null): empty names, absolute
// names ("/x", "\x", "C:x"), names with a ".." part and names with a NUL byte.
std::optional<std::string> YOXZipExtractName(std::string_view stored);

// The name under which a file is stored: the given name with "\" turned into "/" and a
// drive letter and leading "/" removed, then checked as YOXZipExtractName does (a name
// that could not be extracted safely is refused).
std::optional<std::string> YOXZipStoreName(std::string_view name);
