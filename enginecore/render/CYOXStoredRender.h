#pragma once
// CYOXStoredRender: stands in for an object of a registered class that is not built yet.
// It reads the shared fields like every object and keeps the class's own bytes as they
// were stored, writing them back unchanged, so a design survives loading and saving before
// all classes exist. It draws nothing and answers no messages.
//
// The kept bytes belong to the archive version they were read with; a record of an older
// version is written back at the current version with the same class bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "render/IRender.h"

class CYOXStoredRender final : public IRender {
public:
    explicit CYOXStoredRender(std::string typeName);

    const char* GetID() const override { return m_strType.c_str(); }
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC*, const YOXRect&) override {}
    int IsRender() override { return 0; }

    const std::vector<uint8_t>& GetStoredBytes() const { return m_bytes; }
    // Archive version the kept bytes were read with.
    uint8_t GetStoredVersion() const { return m_nVersion; }

private:
    std::string m_strType;
    std::vector<uint8_t> m_bytes;
    uint8_t m_nVersion;
};
