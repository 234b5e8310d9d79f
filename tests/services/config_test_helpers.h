#pragma once
// Helpers of the configuration tests: an in-memory IFileSystem, a temporary folder
// and a capture of the debug sink.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/YOXDebug.h"
#include "services/IFileSystem.h"

namespace cfgtest {

// Files are byte strings by exact name. With trailingJunk, a file behaves like a
// package entry: Read goes on past GetSize() into the bytes that follow.
class FakeFileSystem : public IFileSystem {
public:
    std::map<std::string, std::string> files;
    std::string trailingJunk;
    std::vector<std::string> requests;  // every name asked for, in order

    YOXFilePtr Open(std::string_view path, std::string_view mode) override;
    YOXFilePtr OpenResource(std::string_view path, bool allowDisk) override;
    YOXFilePtr CreateMemoryFile(void*, int64_t, bool, bool) override { return nullptr; }
    void Close(YOXFilePtr& file) override { file.reset(); }
    CYOXPackage* GetPackage(std::string_view) override { return nullptr; }
};

// A fresh folder removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return m_path; }
    std::string File(const char* name) const { return (m_path / name).string(); }
    std::vector<std::string> Names() const;

private:
    std::filesystem::path m_path;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// Collects everything sent to the debug sink while alive.
class SinkCapture {
public:
    SinkCapture();
    ~SinkCapture();
    std::string text;

private:
    yox::DebugSink m_previous;
};

}  // namespace cfgtest
