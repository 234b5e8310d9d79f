#pragma once
// CYOXZipWriter: writes a new ZIP file (minizip). Files are deflated; with a password
// every entry is encrypted with the ZIP format's traditional password encryption. The
// central directory is written by Close, or by the destructor when Close was not called.

#include <minizip/zip.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

class CYOXZipWriter {
public:
    // Creates (replaces) the ZIP file at path; null when it cannot be created. An empty
    // password stores the entries unencrypted.
    static std::unique_ptr<CYOXZipWriter> Create(const std::string& path, std::string password);
    ~CYOXZipWriter();
    CYOXZipWriter(const CYOXZipWriter&) = delete;
    CYOXZipWriter& operator=(const CYOXZipWriter&) = delete;

    // Adds the disk file diskPath as the entry storedName (see YOXZipStoreName). False
    // when the name is refused, the file cannot be read or the archive is closed.
    bool AddFile(const std::string& diskPath, std::string_view storedName);
    // Writes the central directory and closes the file; false when that fails or the
    // archive was closed before.
    bool Close();
    bool IsOpen() const { return m_file != nullptr; }

private:
    CYOXZipWriter(zipFile file, std::string password);
    bool AddPlain(std::FILE* in, const std::string& name, const zip_fileinfo& info, bool large);
    bool AddEncrypted(std::FILE* in, const std::string& name, const zip_fileinfo& info, bool large);

    zipFile m_file;
    std::string m_password;
};
