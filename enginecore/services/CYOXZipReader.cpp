/*
 * Extracts the entries of a ZIP archive, read by minizip from a file or from bytes in memory, into
 * a base folder. ExtractAll walks the central directory and turns each stored name into a relative
 * path with YOXZipExtractName. ExtractCurrent then checks the target against the base folder,
 * writes the data to a temporary file and renames it into place. Plain entries are inflated and
 * checked by minizip; encrypted ones are read raw, then decrypted, inflated and checked here. Two
 * chunk buffers serve every entry.
 */
#include "services/CYOXZipReader.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "services/CYOXZipCrypto.h"
#include "services/DebugTrace.h"
#include "services/YOXZipName.h"

namespace fs = std::filesystem;

namespace {

// fclose's result is lost here, so ExtractCurrent checks fflush before the handle closes.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// True when path (made absolute and free of links as far as it exists) lies inside base.
bool IsInside(const fs::path& base, const fs::path& path) {
    std::error_code ec;
    // weakly_canonical follows links in the part of the path that exists and resolves the rest
    // lexically, so a '..' cannot pass the comparison; any error counts as outside.
    const fs::path b = fs::weakly_canonical(base, ec);
    if (ec) return false;
    const fs::path p = fs::weakly_canonical(path, ec);
    if (ec) return false;
    // Every component of base must appear at the same place in path, so base /a/b accepts /a/b/c
    // but not /a/bc.
    auto bi = b.begin();
    auto pi = p.begin();
    for (; bi != b.end(); ++bi, ++pi) {
        if (bi->empty()) continue;  // trailing separator of base
        if (pi == p.end() || *bi != *pi) return false;
    }
    return true;
}

std::string CurrentDir() {
    std::error_code ec;
    std::string dir = fs::current_path(ec).string();
    if (ec || dir.empty()) return "./";
    if (dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

// minizip reads headers a byte at a time through these functions, thousands of calls per
// archive: they carry no coverage counters in instrumented builds (nothing to learn from
// their two branches, and the counters would cost more than the reads).
#if defined(__clang__)
#define YOX_ZIP_IO_HOT __attribute__((no_sanitize("coverage")))
#else
#define YOX_ZIP_IO_HOT
#endif

// An archive in memory, read through minizip's file functions: one stream over the bytes,
// with its own read position.
struct CYOXZipReader::MemorySource {
    std::vector<uint8_t> bytes;
    // Read copies from data, so bytes must not change size once data is set; OpenMemory sets both
    // once.
    const uint8_t* data = nullptr;  // bytes.data() and bytes.size(), once the bytes are in
    ZPOS64_T length = 0;
    ZPOS64_T position = 0;
    bool open = false;

    // Hands this object back as the stream, which every other function casts back to. Write modes
    // and a second open while one is active are refused.
    static voidpf OpenFile(voidpf opaque, const void*, int mode) {
        auto* self = static_cast<MemorySource*>(opaque);
        if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ || self->open)
            return nullptr;
        self->open = true;
        self->position = 0;
        return self;
    }
    YOX_ZIP_IO_HOT static uLong Read(voidpf, voidpf stream, void* buffer, uLong size) {
        auto* self = static_cast<MemorySource*>(stream);
        const ZPOS64_T length = self->length;
        // A position at or past the end reads nothing. For example, length 100, position 98 and
        // size 4 copy 2 bytes.
        if (self->position >= length) return 0;
        const ZPOS64_T left = length - self->position;
        const ZPOS64_T n = size < left ? size : left;
        const uint8_t* from = self->data + self->position;
        if (n == 1)
            *static_cast<uint8_t*>(buffer) = *from;  // most reads: header fields, byte by byte
        else
            std::memcpy(buffer, from, static_cast<size_t>(n));
        self->position += n;
        return static_cast<uLong>(n);
    }
    static uLong Write(voidpf, voidpf, const void*, uLong) { return 0; }
    YOX_ZIP_IO_HOT static ZPOS64_T Tell(voidpf, voidpf stream) {
        return static_cast<MemorySource*>(stream)->position;
    }
    // Like a file: a position past the end is allowed (reads there return nothing), one
    // before the start is not.
    YOX_ZIP_IO_HOT static long Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
        auto* self = static_cast<MemorySource*>(stream);
        ZPOS64_T from = 0;
        switch (origin) {
            case ZLIB_FILEFUNC_SEEK_SET:
                break;
            case ZLIB_FILEFUNC_SEEK_CUR:
                from = self->position;
                break;
            case ZLIB_FILEFUNC_SEEK_END:
                from = self->length;
                break;
            default:
                return -1;
        }
        // Refuses a position that would wrap around the unsigned range.
        if (offset > std::numeric_limits<ZPOS64_T>::max() - from) return -1;
        self->position = from + offset;
        return 0;
    }
    static int Close(voidpf, voidpf stream) {
        static_cast<MemorySource*>(stream)->open = false;
        return 0;
    }
    YOX_ZIP_IO_HOT static int TestError(voidpf, voidpf) { return 0; }

    // opaque is this object, so minizip passes it to OpenFile as its first argument.
    zlib_filefunc64_def Functions() {
        zlib_filefunc64_def f{};
        f.zopen64_file = OpenFile;
        f.zread_file = Read;
        f.zwrite_file = Write;
        f.ztell64_file = Tell;
        f.zseek64_file = Seek;
        f.zclose_file = Close;
        f.zerror_file = TestError;
        f.opaque = this;
        return f;
    }
};

CYOXZipReader::CYOXZipReader(unzFile file, std::string password, std::string baseDir)
    : m_file(file), m_password(std::move(password)), m_baseDir(std::move(baseDir)) {}

std::unique_ptr<CYOXZipReader> CYOXZipReader::Open(const std::string& path, std::string password) {
    // The base folder is the current folder at this moment, not at extraction time.
    unzFile file = unzOpen64(path.c_str());
    if (!file) {
        DebugTrace("unzip: cannot open %s", path.c_str());
        return nullptr;
    }
    return std::unique_ptr<CYOXZipReader>(
        new CYOXZipReader(file, std::move(password), CurrentDir()));
}

std::unique_ptr<CYOXZipReader> CYOXZipReader::OpenMemory(std::vector<uint8_t> bytes,
                                                         std::string password) {
    // The source sits on the heap, so the opaque pointer in functions stays valid when the
    // unique_ptr later moves into the reader.
    auto memory = std::make_unique<MemorySource>();
    memory->bytes = std::move(bytes);
    memory->data = memory->bytes.data();
    memory->length = memory->bytes.size();
    zlib_filefunc64_def functions = memory->Functions();
    // minizip hands the name to the open function only; it must not be null.
    unzFile file = unzOpen2_64("memory", &functions);
    if (!file) {
        DebugTrace("unzip: cannot open the archive in memory");
        return nullptr;
    }
    auto reader =
        std::unique_ptr<CYOXZipReader>(new CYOXZipReader(file, std::move(password), CurrentDir()));
    // The reader keeps the bytes alive: the destructor body closes m_file before m_memory is
    // destroyed.
    reader->m_memory = std::move(memory);
    return reader;
}

CYOXZipReader::~CYOXZipReader() {
    if (m_file) unzClose(m_file);
}

bool CYOXZipReader::SetBaseDir(std::string_view dir) {
    // The length limit is checked before the separator is added. For example, 259 characters
    // without a final separator become 260.
    if (dir.empty() || dir.size() > kMaxBaseDir) return false;
    m_baseDir.assign(dir);
    if (m_baseDir.back() != '/' && m_baseDir.back() != '\\') m_baseDir += '/';
    return true;
}

CYOXZipReader::Result CYOXZipReader::ExtractAll() {
    Result result;
    int status = unzGoToFirstFile(m_file);
    while (status == UNZ_OK) {
        unz_file_info64 info{};
        // Without this first info call the walk cannot go on; it counts as one failure and stops.
        if (unzGetCurrentFileInfo64(m_file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            ++result.failed;
            break;
        }
        // The second call fills a string sized to the stored name length.
        std::string stored(info.size_filename, '\0');
        unzGetCurrentFileInfo64(m_file, &info, stored.data(), stored.size() + 1, nullptr, 0,
                                nullptr, 0);
        const std::optional<std::string> relative = YOXZipExtractName(stored);
        // No name means the entry is counted as refused, not failed.
        if (!relative) {
            DebugTrace("unzip: refused entry %s", stored.c_str());
            ++result.refused;
        } else if (ExtractCurrent(*relative, info)) {
            ++result.extracted;
        } else {
            ++result.failed;
        }
        status = unzGoToNextFile(m_file);
    }
    // End of list is the normal exit; any other error while moving on adds one failure.
    if (status != UNZ_OK && status != UNZ_END_OF_LIST_OF_FILE) ++result.failed;
    return result;
}

bool CYOXZipReader::ExtractCurrent(const std::string& relative, const unz_file_info64& info) {
    const fs::path base(m_baseDir);
    const fs::path target = base / relative;
    std::error_code ec;
    // Checked before anything is created: a link inside base may point elsewhere.
    if (!IsInside(base, target)) {
        DebugTrace("unzip: refused target %s", target.c_str());
        return false;
    }
    // A name ending in '/' is a folder entry. It succeeds when the folder exists afterwards,
    // including one that was already there.
    if (relative.back() == '/') {
        fs::create_directories(target, ec);
        return !ec && fs::is_directory(target);
    }
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
        DebugTrace("unzip: cannot write %s", target.c_str());
        return false;
    }
    // A sibling temporary file, e.g. a/b.txt.unzip~, keeps the rename within one folder, and a
    // failed entry leaves a/b.txt as it was.
    const fs::path temp = target.string() + ".unzip~";
    bool ok = false;
    {
        // The block closes the file before the rename or the removal.
        std::unique_ptr<std::FILE, FileCloser> out(std::fopen(temp.c_str(), "wb"));
        if (out) {
            // Bit 0 of the general-purpose flag marks an encrypted entry.
            ok = info.flag & 1 ? ReadEncrypted(info, out.get()) : ReadPlain(out.get());
            if (std::fflush(out.get()) != 0) ok = false;
        }
    }
    if (ok) {
        fs::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        DebugTrace("unzip: cannot extract %s", target.c_str());
    }
    return ok;
}

// The reader's chunk buffers are made once, on first use, and serve every entry.
std::vector<unsigned char>& CYOXZipReader::Buffer(std::vector<unsigned char>& buffer) {
    // Resizing only when the size differs keeps the first allocation for later entries.
    if (buffer.size() != kChunk) buffer.resize(kChunk);
    return buffer;
}

bool CYOXZipReader::ReadPlain(std::FILE* out) {
    if (unzOpenCurrentFile(m_file) != UNZ_OK) return false;
    std::vector<unsigned char>& buffer = Buffer(m_input);
    bool ok = true;
    int n;
    // unzReadCurrentFile returns the bytes produced, 0 at the end and a negative value on error. A
    // write error does not stop the loop, so the close still runs.
    while ((n = unzReadCurrentFile(m_file, buffer.data(), buffer.size())) > 0)
        if (std::fwrite(buffer.data(), 1, n, out) != static_cast<size_t>(n)) ok = false;
    if (n < 0) ok = false;
    // Closing checks the CRC of what was read.
    if (unzCloseCurrentFile(m_file) != UNZ_OK) ok = false;
    return ok;
}

// Reads the raw entry data, decrypts it, inflates it (or copies a stored entry) and
// checks its CRC.
bool CYOXZipReader::ReadEncrypted(const unz_file_info64& info, std::FILE* out) {
    if (m_password.empty()) {
        DebugTrace("unzip: an entry is encrypted and no password was given");
        return false;
    }
    // Only stored (0) and deflated data can be decoded below; other methods fail before the entry
    // is opened.
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) return false;
    int method = 0, level = 0;
    // raw = 1 makes minizip return the bytes as stored: the encryption header, then the data,
    // still encrypted and compressed, with no inflating or CRC check by minizip.
    if (unzOpenCurrentFile2(m_file, &method, &level, 1) != UNZ_OK) return false;
    CYOXZipCrypto crypto(m_password);
    uint8_t header[CYOXZipCrypto::kHeaderSize];
    // With a data descriptor (flag bit 3) the check byte is the high byte of the time.
    const uint8_t check = info.flag & 8 ? static_cast<uint8_t>((info.dosDate >> 8) & 0xFF)
                                        : static_cast<uint8_t>((info.crc >> 24) & 0xFF);
    // The header comes first in the raw data, and checking it advances the keys to where the data
    // begins.
    bool ok = unzReadCurrentFile(m_file, header, sizeof header) == int(sizeof header) &&
              crypto.CheckHeader(header, check);
    const bool deflated = info.compression_method == Z_DEFLATED;
    z_stream z{};
    // A negative window size selects raw deflate without a zlib header, as ZIP stores it.
    if (ok && deflated && inflateInit2(&z, -MAX_WBITS) != Z_OK) ok = false;
    std::vector<unsigned char>& input = Buffer(m_input);
    std::vector<unsigned char>& output = Buffer(m_output);
    uLong crc = crc32(0L, Z_NULL, 0);
    ZPOS64_T total = 0;
    // A stored entry has no end marker, so it counts as ended from the start. A deflated one ends
    // only at Z_STREAM_END.
    bool ended = !deflated;
    int n = 0;
    while (ok && (n = unzReadCurrentFile(m_file, input.data(), input.size())) > 0) {
        crypto.Decrypt(input.data(), n);
        if (!deflated) {
            crc = crc32(crc, input.data(), n);
            total += n;
            // Fails at the first byte beyond the directory's size. For example, 70000 bytes read
            // for an entry that claims 65536 fail.
            if (total > info.uncompressed_size) ok = false;
            if (std::fwrite(input.data(), 1, n, out) != static_cast<size_t>(n)) ok = false;
            continue;
        }
        z.next_in = input.data();
        z.avail_in = static_cast<uInt>(n);
        // One input chunk can inflate to several output chunks. Inflating goes on until the input
        // is used up or the stream ends, and bytes after the end are ignored.
        while (ok && z.avail_in > 0 && !ended) {
            z.next_out = output.data();
            z.avail_out = static_cast<uInt>(output.size());
            const int status = inflate(&z, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END) ok = false;
            ended = status == Z_STREAM_END;
            const size_t produced = output.size() - z.avail_out;
            crc = crc32(crc, output.data(), static_cast<uInt>(produced));
            total += produced;
            if (total > info.uncompressed_size) ok = false;  // more than the entry claims
            if (std::fwrite(output.data(), 1, produced, out) != produced) ok = false;
        }
    }
    if (n < 0) ok = false;
    if (deflated) inflateEnd(&z);
    unzCloseCurrentFile(m_file);
    // A finished stream, a matching CRC and a matching size are all required, so a wrong password
    // that passes the single check byte still fails here.
    return ok && ended && crc == info.crc && total == info.uncompressed_size;
}
