#pragma once
// YOXShareObject: the editor's clipboard objects, one file each in the application folder
// ("Window": one nested window record; "Layout": one layout record; "Render": a type name,
// then a render object's nested record). Opened for writing, the archive collects the bytes
// in memory and Close writes them through a temporary file and a rename; opened for
// reading, it holds the whole file.

#include <string>

#include "common/CYOXMessage.h"

class CFileSystem;

class YOXShareObject {
public:
    // Opens the object called name in the current context's application folder.
    YOXShareObject(const char* name, bool write);
    YOXShareObject(CFileSystem& fs, const char* name, bool write);
    // A written object is saved here unless Close was called.
    ~YOXShareObject();
    YOXShareObject(const YOXShareObject&) = delete;
    YOXShareObject& operator=(const YOXShareObject&) = delete;

    // The archive, or null when the object could not be opened (for reading: missing or
    // empty).
    CIArchive* GetArchive() { return m_bOpen ? &m_msg : nullptr; }
    // Writes a written object; true when there was nothing to write or it was written.
    bool Close();

    const std::string& GetPath() const { return m_strPath; }

    // The folder the objects live in; empty (the default) means the application folder.
    static void SetDirectory(std::string dir);

private:
    void Open(CFileSystem* fs, const char* name);

    CYOXMessage m_msg;
    std::string m_strPath;
    bool m_bWrite;
    bool m_bOpen = false;
};
