/*
 * CDiskFile runs IFile calls through the C stdio functions on the stream it owns, and fclose runs
 * when the object dies. Read and Write return the number of bytes moved, or 0 for a non-positive
 * count or a null buffer. GetSize measures the file by seeking to its end and back. Seek maps the
 * engine's origin codes to the stdio ones.
 */
#include "services/CDiskFile.h"

#include "services/YOXDiskPath.h"

CDiskFile::CDiskFile(std::FILE* stream) : m_stream(stream) {}

std::unique_ptr<CDiskFile> CDiskFile::Open(std::string_view path, std::string_view mode) {
    std::FILE* stream = yox::OpenDiskStream(path, mode);
    if (!stream) return nullptr;
    return std::make_unique<CDiskFile>(stream);
}

int CDiskFile::Read(void* buffer, int count) {
    if (count <= 0 || !buffer) return 0;
    // The element size is 1, so the result is a byte count, which is short at end of file or on
    // error.
    return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(count), m_stream.get()));
}

int CDiskFile::Write(const void* buffer, int count) {
    if (count <= 0 || !buffer) return 0;
    return static_cast<int>(std::fwrite(buffer, 1, static_cast<size_t>(count), m_stream.get()));
}

int64_t CDiskFile::GetSize() {
    // The position is saved first so that measuring leaves the stream where the caller had it.
    int64_t position = ::ftello(m_stream.get());
    // When the end cannot be reached the result is -1.
    if (::fseeko(m_stream.get(), 0, SEEK_END) != 0) return -1;
    int64_t size = ::ftello(m_stream.get());
    ::fseeko(m_stream.get(), position, SEEK_SET);
    return size;
}

int64_t CDiskFile::Tell() {
    return ::ftello(m_stream.get());
}

int CDiskFile::Seek(int64_t offset, int origin) {
    // The table is indexed by origin, which takes the YOX origins to be 0, 1, 2 in set, current,
    // end order.
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < YOX_SEEK_SET || origin > YOX_SEEK_END) return 0;
    // Success gives 1; a failed seek, or an origin outside the range, gives 0.
    return ::fseeko(m_stream.get(), offset, kWhence[origin]) == 0 ? 1 : 0;
}

void CDiskFile::SetPos(int64_t offset) {
    ::fseeko(m_stream.get(), offset, SEEK_SET);
}
