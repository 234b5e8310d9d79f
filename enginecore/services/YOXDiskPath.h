#pragma once
// Names on disk: designs come from case-insensitive systems, so a name is tried
// exactly first and then component by component without regard to ASCII case.
// "\" is a separator like "/"; a leading separator makes a path absolute.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace yox {

// The existing path that the name denotes, or nothing.
std::optional<std::string> FindDiskPath(std::string_view path);
// For creating a file: the existing leading components resolved as above, the
// rest kept as given.
std::string ResolveDiskPathForWrite(std::string_view path);
// fopen with the lookup above: read modes ("r...") need an existing file; other
// modes resolve what exists and create the rest of the name.
std::FILE* OpenDiskStream(std::string_view path, std::string_view mode);
// Size of an existing regular file, or -1.
int64_t DiskFileSize(const std::string& path);

}  // namespace yox
