/*
 * Reads a package's header and directory into a vector of entries, serves lookups through a
 * base-name index that is rebuilt only when needed, and builds new packages. Opening resolves the
 * path and wraps the file or bytes in a shared stream. It then calls ReadDirectory, which checks
 * every count, length and extent against the stream's length and clears everything at the first
 * bad field. Entry files share that stream, so they stay readable after the package is closed or
 * reopened. Building sizes every source, then copies and scrambles each one into an atomic output
 * file, then appends the directory and commits.
 */
#include "services/CYOXPackage.h"

#include <algorithm>
#include <cstring>

#include "services/CDiskFile.h"
#include "services/CYOXAtomicFile.h"
#include "services/CYOXPackageFile.h"
#include "services/CYOXPackageStream.h"
#include "services/YOXDiskPath.h"
#include "services/YOXPackageFormat.h"
#include "services/YOXPath.h"

namespace {

constexpr size_t kCopyChunk = 64 * 1024;

// Example: entry "data/img/a.png" matches "img/a.png" and "a.png" but not "g/a.png", whose
// preceding character is 'm'; an empty request never matches.
bool NameMatches(std::string_view entry, std::string_view request) {
    if (request.empty() || !entry.ends_with(request)) return false;
    return entry.size() == request.size() ||
           yox::IsPathSep(entry[entry.size() - request.size() - 1]);
}

// Sequential reads over a stream through a small buffer, so a directory of many
// records costs few system calls.
class DirectoryCursor {
public:
    DirectoryCursor(const CYOXPackageStream& stream, int64_t position)
        : m_stream(stream), m_pos(position) {}

    // Bytes come from the buffer until it is empty. Then a request at least as big as the buffer
    // is read straight into out, and a smaller one refills the buffer. A short direct read or an
    // empty refill returns false.
    bool Read(void* out, int64_t count) {
        auto* dst = static_cast<uint8_t*>(out);
        while (count > 0) {
            if (m_bufPos == m_bufLen) {
                if (count >= static_cast<int64_t>(sizeof(m_buf))) {
                    int64_t got = m_stream.ReadAt(m_pos, dst, count);
                    m_pos += got;
                    return got == count;
                }
                m_bufLen = m_stream.ReadAt(m_pos, m_buf, sizeof(m_buf));
                m_bufPos = 0;
                m_pos += m_bufLen;
                if (m_bufLen == 0) return false;
            }
            int64_t take = std::min(count, m_bufLen - m_bufPos);
            std::memcpy(dst, m_buf + m_bufPos, static_cast<size_t>(take));
            m_bufPos += take;
            dst += take;
            count -= take;
        }
        return true;
    }

private:
    const CYOXPackageStream& m_stream;
    int64_t m_pos;
    uint8_t m_buf[16 * 1024];
    int64_t m_bufPos = 0;
    int64_t m_bufLen = 0;
};

}  // namespace

CYOXPackage::CYOXPackage(std::string root)
    : m_root(std::move(root)), m_trace(yox::DefaultFileTrace) {
    m_opener = [](const std::string& path) -> YOXFilePtr { return CDiskFile::Open(path, "rb"); };
}

CYOXPackage::~CYOXPackage() = default;
CYOXPackage::CYOXPackage(CYOXPackage&&) noexcept = default;
CYOXPackage& CYOXPackage::operator=(CYOXPackage&&) noexcept = default;

bool CYOXPackage::Fail(std::string text, bool trace) {
    m_lastError = std::move(text);
    if (trace && m_trace) m_trace(m_lastError);
    return false;
}

std::string CYOXPackage::ResolvePath(std::string_view path) const {
    // Paths with a drive or a leading separator are used as they are.
    if (path.find(':') != std::string_view::npos || (!path.empty() && yox::IsPathSep(path[0]))) {
        if (m_trace) m_trace(path);
        return std::string(path);
    }
    return m_root + std::string(path);
}

bool CYOXPackage::OpenPackage(std::string_view path) {
    // The entries, index, path and error are reset first, so a failure leaves no entries; the
    // build counter keeps its last read value.
    ClosePackage();
    m_entries.clear();
    m_index.clear();
    m_bIndexDirty = false;
    m_path = std::string(path);
    m_lastError.clear();
    std::string resolved = ResolvePath(path);
    auto found = yox::FindDiskPath(resolved);
    if (!found) return Fail("package " + resolved + ": not found", false);
    m_stream = CYOXPackageStream::OpenFile(*found);
    if (!m_stream) return Fail("package " + resolved + ": cannot open as a file", false);
    return ReadDirectory();
}

bool CYOXPackage::OpenPackageBytes(std::vector<uint8_t> bytes, std::string_view name) {
    ClosePackage();
    m_entries.clear();
    m_index.clear();
    m_bIndexDirty = false;
    m_path = std::string(name);
    m_lastError.clear();
    m_stream = CYOXPackageStream::FromBytes(std::move(bytes));
    return ReadDirectory();
}

bool CYOXPackage::ReadDirectory() {
    const std::string where = "package " + m_path + ": ";
    const int64_t length = m_stream->GetLength();
    // Drops the stream, entries and index so a damaged package reads as closed and empty, and
    // traces the reason.
    auto damaged = [&](std::string text) {
        m_stream.reset();
        m_entries.clear();
        m_index.clear();
        return Fail(where + text, true);
    };
    uint8_t raw[yox::kPackageHeaderSize];
    if (length < yox::kPackageHeaderSize ||
        m_stream->ReadAt(0, raw, yox::kPackageHeaderSize) != yox::kPackageHeaderSize) {
        return damaged("header is truncated (" + std::to_string(length) + " bytes)");
    }
    yox::YOXPackageHeader header = yox::DecodePackageHeader(raw);
    // An empty directory may start exactly at the file's end, so an offset equal to the length
    // passes.
    if (header.dirOffset < yox::kPackageHeaderSize || header.dirOffset > length) {
        return damaged("directory offset " + std::to_string(header.dirOffset) +
                       " is outside the file (" + std::to_string(length) + " bytes)");
    }
    const int64_t dirBytes = length - header.dirOffset;
    // Bounds the count by the smallest record before reserve, so a damaged count cannot ask for
    // more entries than the directory could hold.
    if (header.entryCount > dirBytes / yox::kMinDirRecordSize) {
        return damaged("entry count " + std::to_string(header.entryCount) +
                       " does not fit in the directory (" + std::to_string(dirBytes) + " bytes)");
    }
    m_entries.reserve(header.entryCount);
    DirectoryCursor cursor(*m_stream, header.dirOffset);
    std::string name;
    for (uint32_t i = 0; i < header.entryCount; ++i) {
        const std::string entryText = "entry " + std::to_string(i) + ": ";
        uint8_t lengths[8];
        // A record is two copies of the name length, which must agree and lie in
        // 1..kMaxEntryNameSize, then the name bytes, then offset and size.
        if (!cursor.Read(lengths, 8)) return damaged(entryText + "directory is truncated");
        auto n = static_cast<int32_t>(yox::LoadU32(lengths));
        auto n2 = static_cast<int32_t>(yox::LoadU32(lengths + 4));
        if (n <= 0 || n > yox::kMaxEntryNameSize || n2 != n) {
            return damaged(entryText + "bad name length " + std::to_string(n) + "/" +
                           std::to_string(n2));
        }
        // n bytes are read, then cut at the first NUL among the first n-1: a 6-byte "a.png" plus
        // NUL yields "a.png", and a name without a NUL loses its last byte.
        name.resize(static_cast<size_t>(n));
        uint8_t place[8];
        if (!cursor.Read(name.data(), n) || !cursor.Read(place, 8)) {
            return damaged(entryText + "directory is truncated");
        }
        // The name is the text before its terminating NUL.
        name.resize(::strnlen(name.data(), static_cast<size_t>(n - 1)));
        YOXPackageEntry entry;
        entry.name = name;
        entry.offset = yox::LoadU32(place);
        entry.size = yox::LoadU32(place + 4);
        // Summed in 64 bits, so offset plus size cannot wrap past the check.
        if (static_cast<int64_t>(entry.offset) + entry.size > length) {
            return damaged(entryText + "\"" + entry.name + "\" lies beyond the end of the file");
        }
        m_entries.push_back(std::move(entry));
    }
    m_nBuildCounter = header.buildCounter;
    m_bIndexDirty = true;
    return true;
}

void CYOXPackage::ClosePackage() {
    // Entries stay, so a closed package can still be rebuilt; files already opened keep the stream
    // alive through their own shared pointer.
    m_stream.reset();
}

void CYOXPackage::AddEntry(std::string_view name) {
    AddEntry(name, {});
}

void CYOXPackage::AddEntry(std::string_view name, std::string_view source) {
    YOXPackageEntry entry;
    entry.name = std::string(name);
    entry.source = std::string(source);
    m_entries.push_back(std::move(entry));
    // While the index is current the new entry joins its base-name bucket; a dirty index picks it
    // up at the next rebuild.
    if (!m_bIndexDirty) {
        m_index[std::string(yox::BaseName(name))].push_back(
            static_cast<uint32_t>(m_entries.size() - 1));
    }
}

bool CYOXPackage::RemoveEntry(std::string_view name) {
    const YOXPackageEntry* entry = FindEntry(name);
    if (!entry) return false;
    m_entries.erase(m_entries.begin() + (entry - m_entries.data()));
    // Erasing shifts every later index, so the index must be rebuilt.
    m_bIndexDirty = true;
    return true;
}

void CYOXPackage::ClearEntries() {
    m_entries.clear();
    m_index.clear();
    m_bIndexDirty = false;
}

void CYOXPackage::RebuildIndex() const {
    m_index.clear();
    for (uint32_t i = 0; i < m_entries.size(); ++i) {
        m_index[std::string(yox::BaseName(m_entries[i].name))].push_back(i);
    }
    m_bIndexDirty = false;
}

const YOXPackageEntry* CYOXPackage::FindEntry(std::string_view name) const {
    if (name.empty()) return nullptr;
    if (m_bIndexDirty) RebuildIndex();
    // Only entries sharing the request's base name are tried, in directory order, so the first
    // NameMatches hit is the first match in the directory.
    auto it = m_index.find(std::string(yox::BaseName(name)));
    if (it == m_index.end()) return nullptr;
    for (uint32_t i : it->second) {
        if (NameMatches(m_entries[i].name, name)) return &m_entries[i];
    }
    return nullptr;
}

std::unique_ptr<CYOXPackageFile> CYOXPackage::OpenEntry(std::string_view name) const {
    if (!m_stream) return nullptr;
    const YOXPackageEntry* entry = FindEntry(name);
    if (!entry) return nullptr;
    return std::make_unique<CYOXPackageFile>(m_stream, entry->offset, entry->size);
}

std::unique_ptr<CYOXPackageFile> CYOXPackage::OpenEntryAt(size_t index) const {
    if (!m_stream || index >= m_entries.size()) return nullptr;
    const YOXPackageEntry& entry = m_entries[index];
    return std::make_unique<CYOXPackageFile>(m_stream, entry.offset, entry.size);
}

bool CYOXPackage::BuildPackage(std::string_view path) {
    ClosePackage();
    m_lastError.clear();
    const auto counter = static_cast<uint16_t>(m_nBuildCounter + 1);
    const std::string folder(yox::DirName(path));

    // Sizes and offsets first; sources that do not open are left out.
    const size_t steps = m_entries.size() * 2;
    size_t step = 0;
    auto advance = [&] { return !m_progress || m_progress(++step, steps); };
    const std::string cancelled = "package " + std::string(path) + ": cancelled";
    int64_t offset = yox::kPackageHeaderSize;
    std::vector<YOXPackageEntry> kept;
    kept.reserve(m_entries.size());
    // Taken by value, so m_entries is untouched if the sizing pass fails or is cancelled.
    for (YOXPackageEntry entry : m_entries) {
        if (!advance()) return Fail(cancelled, false);
        std::string source =
            entry.source.empty() ? folder + std::string(yox::BaseName(entry.name)) : entry.source;
        YOXFilePtr file = m_opener(source);
        int64_t size = file ? file->GetSize() : -1;
        if (size < 0) continue;
        // An entry without a source is renamed to the path it was read from, the folder plus its
        // base name.
        if (entry.source.empty()) entry.name = source;
        if (entry.name.size() >= static_cast<size_t>(yox::kMaxEntryNameSize)) {
            return Fail("package " + std::string(path) + ": entry name too long", true);
        }
        entry.offset = static_cast<uint32_t>(offset);
        entry.size = static_cast<uint32_t>(size);
        // Data follows the header back to back: with sizes 100 and 50 and H as kPackageHeaderSize,
        // the offsets are H and H+100, and the directory starts at H+150.
        offset += size;
        if (offset > UINT32_MAX) {
            return Fail("package " + std::string(path) + ": contents exceed 4 GiB", true);
        }
        kept.push_back(std::move(entry));
    }
    m_entries = std::move(kept);
    // The copy steps of sources that were left out count as done.
    step = steps - m_entries.size();
    m_bIndexDirty = true;

    // Output goes to a temporary file; path is replaced only on Commit, so every earlier return
    // keeps the old package.
    CYOXAtomicFile out(yox::ResolveDiskPathForWrite(path));
    if (!out.IsOpen()) return Fail(out.GetError(), true);
    yox::YOXPackageHeader header;
    header.buildCounter = counter;
    header.dirOffset = static_cast<uint32_t>(offset);
    header.entryCount = static_cast<uint32_t>(m_entries.size());
    std::vector<uint8_t> bytes = yox::EncodePackageHeader(header);
    if (!out.Write(bytes.data(), bytes.size())) return Fail(out.GetError(), true);

    std::vector<uint8_t> chunk(kCopyChunk);
    for (const YOXPackageEntry& entry : m_entries) {
        if (!advance()) return Fail(cancelled, false);
        const std::string& source = entry.source.empty() ? entry.name : entry.source;
        YOXFilePtr file = m_opener(source);
        // Scrambled with the key of the entry's offset, the same key CYOXPackageFile applies with
        // ScrambleBytes when reading.
        const uint8_t key = yox::ScrambleKey(entry.offset);
        int64_t left = entry.size;
        while (file && left > 0) {
            int want = static_cast<int>(std::min<int64_t>(left, kCopyChunk));
            // A short read stops the copy, and the remaining count above zero fails the build. A
            // source that grew since sizing is copied only up to its sized length.
            if (file->Read(chunk.data(), want) != want) break;
            yox::ScrambleBytes(chunk.data(), static_cast<size_t>(want), key);
            if (!out.Write(chunk.data(), static_cast<size_t>(want))) {
                return Fail(out.GetError(), true);
            }
            left -= want;
        }
        if (left > 0 || !file) {
            return Fail("package " + std::string(path) + ": cannot read " + source + " in full",
                        true);
        }
    }

    bytes.clear();
    // The directory goes after the data, at dirOffset, in the order of m_entries.
    for (const YOXPackageEntry& entry : m_entries) {
        yox::AppendDirRecord(bytes, entry.name, entry.offset, entry.size);
    }
    if (!out.Write(bytes.data(), bytes.size()) || !out.Commit()) {
        return Fail(out.GetError(), true);
    }
    return true;
}
