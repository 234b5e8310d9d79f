/*
 * Maps a clipboard object name to one file and moves its bytes between that file and an in-memory
 * message. Open picks the path and either switches the message to write mode or loads the whole
 * file. Close, also run by the destructor, writes the collected bytes back.
 */
#include "window/YOXShareObject.h"

#include "common/CYOXContext.h"
#include "services/CFileSystem.h"
#include "services/YOXPath.h"
#include "services/YOXTextFile.h"

namespace {

// A function-local static, so the folder setting exists before first use and is shared by every
// object.
std::string& Directory() {
    static std::string dir;
    return dir;
}

}  // namespace

void YOXShareObject::SetDirectory(std::string dir) {
    Directory() = dir.empty() ? std::string() : yox::WithTrailingSlash(dir);
}

YOXShareObject::YOXShareObject(const char* name, bool write) : m_bWrite(write) {
    CYOXContext* context = CYOXContext::GetCurrent();
    Open(context ? &context->GetFileSystem() : nullptr, name);
}

YOXShareObject::YOXShareObject(CFileSystem& fs, const char* name, bool write) : m_bWrite(write) {
    Open(&fs, name);
}

void YOXShareObject::Open(CFileSystem* fs, const char* name) {
    // Empty names and names containing a path separator open nothing, so GetArchive returns null.
    if (!name || !*name || yox::HasPathSep(name)) return;
    // A folder set through SetDirectory wins over the application folder; with neither, nothing
    // opens.
    const std::string dir = !Directory().empty() ? Directory() : fs ? fs->GetAppDir() : "";
    if (dir.empty()) return;
    m_strPath = dir + name;
    if (m_bWrite) {
        m_msg.setMode(SM_WRITE);
        m_bOpen = true;
        return;
    }
    std::string bytes;
    if (!yox::ReadDiskText(m_strPath, bytes) || bytes.empty()) return;
    m_msg.LoadBytes(bytes.data(), static_cast<int>(bytes.size()));
    m_bOpen = true;
}

YOXShareObject::~YOXShareObject() {
    Close();
}

bool YOXShareObject::Close() {
    // Clearing m_bOpen first makes a later Close, such as the destructor's, return true without
    // writing again.
    if (!m_bOpen) return true;
    m_bOpen = false;
    if (!m_bWrite) return true;
    return yox::WriteFileReplacing(
        m_strPath, std::string_view(reinterpret_cast<const char*>(m_msg.GetBuffer()),
                                    static_cast<size_t>(m_msg.GetSize())));
}
