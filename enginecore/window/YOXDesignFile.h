#pragma once
// Reading and writing the files that hold windows (".ui", ".child", ".cls") and window
// lists. Files are read whole through the engine file system and parsed from memory; they
// are written whole through a temporary file in the same folder and a rename, so a failed
// save never damages the previous file, which is first copied to "<name>_bk" on request.

#include <cstdint>
#include <string>
#include <vector>

class CFileSystem;
class CIArchive;
class CYOXContext;
class CYOXMessage;
class CYOXWindow;

namespace yox {

// Reads the whole file (OpenResource with disk files allowed) into bytes; parse them through
// a CYOXViewArchive. False when it cannot be opened or is too large to be a design.
bool ReadDesignFile(CFileSystem& fs, const char* file, std::vector<uint8_t>& bytes);
// The disk path that opening file for writing names: a bare name lies under the resource
// root, a path is taken as given.
std::string DesignWritePath(CFileSystem& fs, const char* file);
// Writes the message's bytes to file. With backup, an existing file is first kept as
// "<file>_bk" (a second link to it where the file system allows, else a copy); when that
// fails nothing is written. False on any failure.
bool WriteDesignFile(CFileSystem& fs, const char* file, const CYOXMessage& bytes, bool backup);

// An empty message to store a file's bytes in before writing it. It keeps its memory from
// one save to the next (repeated saves of a design do not grow a buffer each time); use it
// for one save at a time.
CYOXMessage& DesignScratch();

// A window list: int32 count, then count nested window records. Reading creates the windows
// (without parent) in context and appends them to out; false when the list could not be
// read whole (the windows read so far are still in out).
bool ReadWindowList(CIArchive& ar, CYOXContext& context, std::vector<CYOXWindow*>& out);
// Writes windows (those marked IsNotSerialByParent are left out).
void WriteWindowList(CIArchive& ar, const std::vector<CYOXWindow*>& windows);
// Deletes windows that were read but are not wanted.
void DeleteWindows(const std::vector<CYOXWindow*>& windows);

}  // namespace yox
