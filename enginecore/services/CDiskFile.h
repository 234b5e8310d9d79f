#pragma once
// CDiskFile: a file on disk behind IFile, over a standard stream it owns.

#include <cstdio>
#include <memory>
#include <string_view>

#include "common/IFile.h"

class CDiskFile final : public IFile {
public:
    // Takes ownership of an open stream.
    explicit CDiskFile(std::FILE* stream);
    // Opens path with a standard mode (exact name first, then ignoring case); null
    // when it does not open.
    static std::unique_ptr<CDiskFile> Open(std::string_view path, std::string_view mode);

    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    int64_t GetSize() override;
    int64_t Tell() override;
    int Seek(int64_t offset, int origin) override;
    void SetPos(int64_t offset) override;

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> m_stream;
};
