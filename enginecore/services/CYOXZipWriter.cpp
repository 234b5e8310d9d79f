/*
 * Builds a new ZIP archive through minizip from files on disk, deflating each one. AddFile opens
 * the disk file and takes its modification time and size. It then hands the file to AddPlain,
 * where minizip deflates it, or, when a password is set, to AddEncrypted. AddEncrypted reads the
 * file twice: once for its CRC-32, then again to deflate and encrypt it itself before passing
 * minizip the raw bytes. Each entry is opened and closed within one AddFile call, so the archive
 * holds only one open entry at a time. Close writes the central directory and forgets the handle;
 * the destructor calls it, and afterwards Close or AddFile return false.
 */
#include "services/CYOXZipWriter.h"

#include <minizip/zip.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <ctime>
#include <vector>

#include "services/CYOXZipCrypto.h"
#include "services/DebugTrace.h"
#include "services/YOXZipName.h"

namespace {

// Read and deflate buffer size in bytes (64 KiB), shared by every loop here.
constexpr size_t kChunk = 64 * 1024;

// Lets unique_ptr close the FILE on every return path of AddFile; unique_ptr does not call it for
// a null pointer.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// CRC-32 of the whole file, needed before writing an encrypted entry.
bool FileCrc(std::FILE* f, uLong& crc) {
    std::vector<unsigned char> buffer(kChunk);
    crc = crc32(0L, Z_NULL, 0);
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0)
        crc = crc32(crc, buffer.data(), static_cast<uInt>(n));
    if (std::ferror(f)) return false;
    // Rewinding also clears the end-of-file mark, so AddEncrypted reads the file again from byte
    // 0.
    std::rewind(f);
    return true;
}

// Modification time of the file in the entry's local-time fields.
void FillTime(std::FILE* f, zip_fileinfo& info) {
    struct stat st {};
    std::time_t t = std::time(nullptr);
    // Falls back to the current time when fstat fails.
    if (fstat(fileno(f), &st) == 0) t = st.st_mtime;
    std::tm local{};
    localtime_r(&t, &local);
    info.tmz_date.tm_sec = local.tm_sec;
    info.tmz_date.tm_min = local.tm_min;
    info.tmz_date.tm_hour = local.tm_hour;
    info.tmz_date.tm_mday = local.tm_mday;
    info.tmz_date.tm_mon = local.tm_mon;
    // tm_year counts from 1900, so the full year number is passed; tm_mon stays 0-based as in
    // std::tm.
    info.tmz_date.tm_year = local.tm_year + 1900;
}

}  // namespace

CYOXZipWriter::CYOXZipWriter(zipFile file, std::string password)
    : m_file(file), m_password(std::move(password)) {}

std::unique_ptr<CYOXZipWriter> CYOXZipWriter::Create(const std::string& path,
                                                     std::string password) {
    // APPEND_STATUS_CREATE makes a new file, replacing one already at path.
    zipFile file = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!file) {
        DebugTrace("zip: cannot create %s", path.c_str());
        return nullptr;
    }
    // The constructor is private, so every writer comes from here with a non-null handle.
    return std::unique_ptr<CYOXZipWriter>(new CYOXZipWriter(file, std::move(password)));
}

CYOXZipWriter::~CYOXZipWriter() {
    Close();
}

bool CYOXZipWriter::AddFile(const std::string& diskPath, std::string_view storedName) {
    if (!m_file) return false;
    const std::optional<std::string> name = YOXZipStoreName(storedName);
    // A name ending in '/' would be stored as a folder entry, which holds no file data, so it is
    // refused like a name YOXZipStoreName rejects.
    if (!name || name->back() == '/') {
        DebugTrace("zip: refused entry name %.*s", static_cast<int>(storedName.size()),
                   storedName.data());
        return false;
    }
    FilePtr in(std::fopen(diskPath.c_str(), "rb"));
    if (!in) {
        DebugTrace("zip: cannot read %s", diskPath.c_str());
        return false;
    }
    zip_fileinfo info{};
    FillTime(in.get(), info);
    struct stat st {};
    // Entries of 0xffffffff bytes or more need ZIP64 fields: a 5 GiB file sets large, a 100 MB
    // file does not. When fstat fails the entry is written without ZIP64.
    const bool large = fstat(fileno(in.get()), &st) == 0 && st.st_size >= 0xffffffffLL;
    // The password is fixed for the writer, so either every entry is encrypted or none is.
    return m_password.empty() ? AddPlain(in.get(), *name, info, large)
                              : AddEncrypted(in.get(), *name, info, large);
}

bool CYOXZipWriter::AddPlain(std::FILE* in, const std::string& name, const zip_fileinfo& info,
                             bool large) {
    // raw is 0 here, so minizip deflates the data and computes the CRC itself.
    if (zipOpenNewFileInZip3_64(m_file, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                Z_DEFAULT_STRATEGY, nullptr, 0, large ? 1 : 0) != ZIP_OK)
        return false;
    std::vector<unsigned char> buffer(kChunk);
    bool ok = true;
    size_t n;
    while (ok && (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
        ok = zipWriteInFileInZip(m_file, buffer.data(), static_cast<unsigned>(n)) == ZIP_OK;
    // A read error stops the loop like end of file does, so ferror tells the two apart.
    if (std::ferror(in)) ok = false;
    // The entry is closed even after a failure, so the archive never stays with an open entry.
    if (zipCloseFileInZip(m_file) != ZIP_OK) ok = false;
    return ok;
}

// Deflates and encrypts here and hands minizip the raw entry data (encryption header
// first), with the encrypted flag set.
bool CYOXZipWriter::AddEncrypted(std::FILE* in, const std::string& name, const zip_fileinfo& info,
                                 bool large) {
    uLong crc = 0;
    // The CRC goes into the encryption header, so it must be known before any entry data is
    // written; a read error here returns before an entry is opened.
    if (!FileCrc(in, crc)) return false;
    constexpr uLong kEncryptedFlag = 1;
    // raw is 1 and no password is passed, so minizip writes the bytes as they come, while flag bit
    // 0 marks the entry encrypted in its headers.
    if (zipOpenNewFileInZip4_64(m_file, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, DEF_MEM_LEVEL,
                                Z_DEFAULT_STRATEGY, nullptr, 0, 0, kEncryptedFlag,
                                large ? 1 : 0) != ZIP_OK)
        return false;
    // One cipher state for the whole entry: the header and every deflated chunk must pass through
    // it in the order they are written.
    CYOXZipCrypto crypto(m_password);
    const std::string header = crypto.MakeHeader(static_cast<uint32_t>(crc));
    bool ok = zipWriteInFileInZip(m_file, header.data(), header.size()) == ZIP_OK;

    z_stream z{};
    // Negative window bits give raw deflate data without a zlib header, the form ZIP entries
    // store.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        ok = false;
    std::vector<unsigned char> input(kChunk), output(kChunk);
    ZPOS64_T total = 0;
    int flush = Z_NO_FLUSH;
    while (ok && flush != Z_FINISH) {
        const size_t n = std::fread(input.data(), 1, input.size(), in);
        if (std::ferror(in)) ok = false;
        total += n;
        // A short read ends the input. A 100-byte file finishes in one pass; a file of exactly 64
        // KiB needs a second read of 0 bytes that only finishes the stream; an empty file finishes
        // at once.
        flush = n < input.size() ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = input.data();
        z.avail_in = static_cast<uInt>(n);
        // Repeats while deflate filled the whole output buffer, since more output may then be
        // pending.
        do {
            z.next_out = output.data();
            z.avail_out = static_cast<uInt>(output.size());
            if (deflate(&z, flush) == Z_STREAM_ERROR) ok = false;
            const size_t produced = output.size() - z.avail_out;
            // Encrypts in place just before writing, so each byte passes the cipher exactly once
            // and in output order.
            crypto.Encrypt(output.data(), produced);
            if (produced && zipWriteInFileInZip(m_file, output.data(),
                                                static_cast<unsigned>(produced)) != ZIP_OK)
                ok = false;
        } while (ok && z.avail_out == 0);
    }
    // Frees zlib's state on success and on failure.
    deflateEnd(&z);
    // For raw entries minizip takes the uncompressed size and CRC from the caller; total counts
    // the bytes read, which equals the file size when reading succeeded.
    if (zipCloseFileInZipRaw64(m_file, total, crc) != ZIP_OK) ok = false;
    return ok;
}

bool CYOXZipWriter::Close() {
    if (!m_file) return false;
    // No global archive comment is written.
    const bool ok = zipClose(m_file, nullptr) == ZIP_OK;
    // Cleared even when zipClose fails, so the handle is never closed twice.
    m_file = nullptr;
    return ok;
}
