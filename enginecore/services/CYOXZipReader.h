#pragma once
// CYOXZipReader: extracts an existing ZIP file (minizip) into a base folder, the
// process's current folder when the archive was opened unless SetBaseDir changes it.
//
// Entries are written in directory order under their stored names. Names that would
// leave the base folder (absolute, or with a ".." part) are refused, and so is a target
// whose folder resolves (through links) outside the base folder. Each file is written to
// a temporary name and renamed once its data has been read and checked in full, so a
// damaged entry or a wrong password leaves an existing file untouched.

#include <minizip/unzip.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CYOXZipReader {
public:
    static constexpr size_t kMaxBaseDir = 259;

    // Opens the ZIP file at path; null when it cannot be read as one. An empty password
    // reads unencrypted entries only.
    static std::unique_ptr<CYOXZipReader> Open(const std::string& path, std::string password);
    // The same for a ZIP file held in memory (a download, a file read already); the reader
    // keeps the bytes. Extraction is the same as from a file.
    static std::unique_ptr<CYOXZipReader> OpenMemory(std::vector<uint8_t> bytes,
                                                     std::string password);
    ~CYOXZipReader();
    CYOXZipReader(const CYOXZipReader&) = delete;
    CYOXZipReader& operator=(const CYOXZipReader&) = delete;

    // At most 259 characters; "/" is appended unless dir ends in "/" or "\". False (the
    // base folder unchanged) for an empty or longer text.
    bool SetBaseDir(std::string_view dir);
    const std::string& GetBaseDir() const { return m_baseDir; }

    struct Result {
        int extracted = 0;  // files and folders written
        int refused = 0;    // entries whose names leave the base folder
        int failed = 0;     // entries that could not be read or written
        bool ok() const { return refused == 0 && failed == 0; }
    };
    // Extracts every entry (the failures of one entry do not stop the others).
    Result ExtractAll();

private:
    struct MemorySource;
    CYOXZipReader(unzFile file, std::string password, std::string baseDir);
    bool ExtractCurrent(const std::string& relative, const unz_file_info64& info);
    bool ReadPlain(std::FILE* out);
    bool ReadEncrypted(const unz_file_info64& info, std::FILE* out);
    static std::vector<unsigned char>& Buffer(std::vector<unsigned char>& buffer);

    static constexpr size_t kChunk = 64 * 1024;

    std::unique_ptr<MemorySource> m_memory;  // the bytes of an archive opened from memory
    unzFile m_file;
    std::string m_password;
    std::string m_baseDir;
    std::vector<unsigned char> m_input, m_output;  // chunk buffers, kChunk bytes once used
};
