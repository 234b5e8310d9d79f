/*
 * Gives the configuration tests an in-memory file system, unique temporary folders, binary file
 * reads and writes, and a capture of the debug sink. FakeFileSystem::Open logs each requested
 * name, then wraps the stored bytes plus trailingJunk in a StringFile whose reported size covers
 * only the stored bytes. Read can therefore run past GetSize() while Seek cannot. SinkCapture
 * installs its own sink on construction and puts back the one it replaced on destruction, so
 * overlapping captures must be destroyed in reverse order of creation.
 */
#include "services/config_test_helpers.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace cfgtest {
namespace {

// m_data may be longer than m_size. Read is bounded by m_data, while GetSize and Seek are bounded
// by m_size.
class StringFile : public IFile {
public:
    StringFile(std::string data, size_t size) : m_data(std::move(data)), m_size(size) {}
    // Copies min(remaining, count) bytes. With 10 stored bytes and 10 junk bytes, Read(buf, 100)
    // returns 20.
    int Read(void* buffer, int count) override {
        if (count <= 0 || m_pos >= m_data.size()) return 0;
        size_t n = std::min(m_data.size() - m_pos, size_t(count));
        std::memcpy(buffer, m_data.data() + m_pos, n);
        m_pos += n;
        return int(n);
    }
    int Write(const void*, int) override { return 0; }
    int64_t GetSize() override { return int64_t(m_size); }
    int64_t Tell() override { return int64_t(m_pos); }
    // Origin 0 is the start, 1 the current position, anything else the end. Seek(-3, 2) on size 10
    // moves to 7, and a target outside 0..m_size returns 0 without moving.
    int Seek(int64_t offset, int origin) override {
        int64_t base = origin == 0 ? 0 : origin == 1 ? int64_t(m_pos) : int64_t(m_size);
        if (base + offset < 0 || base + offset > int64_t(m_size)) return 0;
        m_pos = size_t(base + offset);
        return 1;
    }
    void SetPos(int64_t offset) override { m_pos = size_t(offset); }

private:
    std::string m_data;
    size_t m_size;
    size_t m_pos = 0;
};

}  // namespace

// The name is logged before the lookup, so missing files appear in requests too.
YOXFilePtr FakeFileSystem::Open(std::string_view path, std::string_view) {
    requests.emplace_back(path);
    auto it = files.find(std::string(path));
    if (it == files.end()) return nullptr;
    // The size passed is the stored file alone, not including trailingJunk.
    return std::make_unique<StringFile>(it->second + trailingJunk, it->second.size());
}

YOXFilePtr FakeFileSystem::OpenResource(std::string_view path, bool) {
    // Delegating keeps resource opens in the same request log.
    return Open(path, "rb");
}

TempDir::TempDir() {
    // The process id plus a per-process counter keeps folders from parallel runs and several
    // TempDirs apart. remove_all clears a leftover folder with the same name.
    static std::atomic<int> counter{0};
    m_path = std::filesystem::temp_directory_path() /
             ("yox_cfg_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing in the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::vector<std::string> TempDir::Names() const {
    std::vector<std::string> names;
    // Only top-level names, in the iterator's unspecified order.
    for (const auto& e : std::filesystem::directory_iterator(m_path))
        names.push_back(e.path().filename().string());
    return names;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses stop the line being parsed as a function declaration. An unreadable
    // file yields an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // Binary mode keeps CR LF bytes exactly as given.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

SinkCapture::SinkCapture() {
    // SetDebugSink returns the sink it replaces, which the destructor puts back.
    m_previous = yox::SetDebugSink([this](std::string_view t) { text.append(t); });
}

SinkCapture::~SinkCapture() {
    yox::SetDebugSink(m_previous);
}

}  // namespace cfgtest
