#pragma once
// Whole-file helpers for the text formats of the services (configuration text,
// start-up file, string tables).

#include <cstddef>
#include <string>
#include <string_view>

class IFile;
class IFileSystem;

namespace yox {

// Larger text files are refused rather than read.
inline constexpr size_t kMaxTextFileBytes = 64u << 20;

// Reads the bytes from the file's position to its end (never past GetSize, which
// package entries need). False when the file is larger than kMaxTextFileBytes.
bool ReadRemaining(IFile& file, std::string& out);
// OpenResource(path, true) and ReadRemaining. False when nothing opens.
bool ReadResourceText(IFileSystem& fs, std::string_view path, std::string& out);
// Reads a file of the host file system ("\" and "/" alike).
bool ReadDiskText(std::string_view path, std::string& out);
// Writes bytes to a temporary file beside path and renames it over path, so the old
// file stays whole until the new one is complete. False on any failure (the
// temporary file is removed).
bool WriteFileReplacing(std::string_view path, std::string_view bytes);

}  // namespace yox
