#pragma once
// Reading nested records in place: a read-only stream over bytes owned elsewhere, and a load
// archive over it. Nested records inside a view are read as views again, so a file is never
// copied level by level.

#include <cstdint>

#include "common/CIArchive.h"
#include "common/CISerial.h"

class CYOXByteView final : public CISerial {
public:
    CYOXByteView(const uint8_t* data, int size) : m_pData(data), m_nSize(size) {}

    int Read(void* buffer, int n) override;
    // Views are read-only.
    int Write(const void*, int) override {
        m_nError = SERIAL_NO_FILE;
        return -1;
    }
    int GetError() override { return m_nError; }
    void SetError(int error) override { m_nError = error; }
    void Seek(int position) override { m_nPosition = position; }
    int Tell() override { return m_nPosition; }
    int GetSize() override { return m_nSize; }
    const uint8_t* GetData() const { return m_pData; }

private:
    const uint8_t* m_pData;
    int m_nSize;
    int m_nPosition = 0;
    int m_nError = SERIAL_OK;
};

namespace yox::detail {
struct ViewHolder {
    CYOXByteView view;
};
}  // namespace yox::detail

// Load archive over a view (the view is constructed before the archive refers to it).
class CYOXViewArchive final : private yox::detail::ViewHolder, public CIArchive {
public:
    CYOXViewArchive(const uint8_t* data, int size, uint8_t version)
        : ViewHolder{CYOXByteView(data, size)}, CIArchive(&view, SM_READ) {
        SetArchiveVersion(version);
    }
    const uint8_t* GetBuffer() const override { return view.GetData(); }
    int GetSize() const override { return const_cast<CYOXByteView&>(view).GetSize(); }
};
