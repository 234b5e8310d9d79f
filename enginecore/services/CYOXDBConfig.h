#pragma once
// CYOXDBConfig: one read-only table loaded from comma-separated text. The first line names
// the columns; every further line is a row whose fields become typed cells (integer,
// 32-bit float or text). Text fields are quoted; every field, the last included, is
// followed by a comma. Columns and rows count from 1; a lookup outside the table (or
// beyond the cells a damaged file provided) answers 0 or "".
//
// Rows can be grouped by the text of one column, or of three columns joined (a union
// field); each group map is built once, on first use.
//
// CYOXDBCfgSystem: the process-wide registry of loaded tables, by ID and by the path
// they were loaded from. Tables live until the process ends.
//
// Engine thread only. Texts are kept as the file's bytes (the engine's code page).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/YOXScriptArray.h"

class CYOXDBConfig {
public:
    enum CellType : int32_t { eCellInt = 0, eCellFloat = 1, eCellText = 2 };
    // Longest line read at once; a longer line goes on as the next line.
    static constexpr size_t kMaxLine = 40959;

    CYOXDBConfig() = default;
    CYOXDBConfig(const CYOXDBConfig&) = delete;
    CYOXDBConfig& operator=(const CYOXDBConfig&) = delete;

    // Replaces the content by the table in text (up to its first NUL byte). Rows whose
    // field count differs from the column count are kept (their cells shift the later
    // rows) and reported on the debug output, as are unreadable numbers. Returns the
    // number of such problems.
    int Parse(std::string_view text);

    int GetIntValue(int column, int row) const;
    float GetFloatValue(int column, int row) const;
    // Valid until the next call on this table.
    const char* GetStringValue(int column, int row) const;
    int GetFieldNums() const { return static_cast<int>(m_names.size()); }
    int GetRowNums() const { return m_nRows; }
    const char* GetName() const { return m_name.c_str(); }
    int GetID() const { return m_nID; }
    // The column (from 1) named name, -1 when none; a hint other than -1 or 0 is
    // returned as it is.
    int GetFieldIndex(const char* name, int hint = -1) const;
    // Rows (from 1, in order) whose key for field equals value; null when none.
    YOXIntArray* GroupField(int field, const char* value);
    // Field number of the union of three columns (created and grouped on first use).
    int UnionFieldIndex(int first, int second, int third);

    // Cell count as read (may differ from field count × row count in a damaged file).
    size_t GetCellCount() const { return m_cells.size(); }
    void SetName(std::string name) { m_name = std::move(name); }
    void SetID(int id) { m_nID = id; }

private:
    struct Cell {
        CellType type = eCellInt;
        int32_t i = 0;
        float f = 0;
        uint32_t text = 0;  // offset of the NUL-terminated text in m_texts
    };
    using GroupMap = std::unordered_map<std::string, YOXIntArray>;

    const Cell* At(int column, int row) const;
    // The key text of field in row, appended to key.
    void AppendKey(int field, int row, std::string& key) const;
    void AppendCellText(const Cell* cell, std::string& out) const;
    void BuildGroup(size_t slot);
    void AddCell(std::string_view field, int row, int& problems);

    std::vector<std::string> m_names;
    std::vector<Cell> m_cells;
    std::string m_texts;
    int m_nRows = 0;
    int m_nID = -1;
    std::string m_name;
    std::vector<std::unique_ptr<GroupMap>> m_groups;  // columns, then union fields
    struct Union {
        int first, second, third, field;
    };
    std::vector<Union> m_unions;
    mutable std::string m_scratch;
};

class CYOXDBCfgSystem {
public:
    // The process's registry (created on first use).
    static CYOXDBCfgSystem* Instance();

    // Most table slots CreateIndex makes (far more tables than a game loads).
    static constexpr int kMaxSlots = 1 << 20;

    // Makes room for count table IDs.
    void CreateIndex(int count);
    // The ID of the table loaded from path (read through the current context's file
    // system, once per path). 0 when the file does not open: check GetDBCfgByName.
    int Load(const char* path);
    // Registers a table parsed from text under path; its ID.
    int LoadText(const char* path, std::string_view text);
    CYOXDBConfig* GetDBCfgByName(const char* path) const;
    CYOXDBConfig* GetDBCfgByID(int id) const;
    int GetSlotCount() const { return static_cast<int>(m_slots.size()); }

private:
    std::vector<CYOXDBConfig*> m_slots;
    std::map<std::string, std::unique_ptr<CYOXDBConfig>, std::less<>> m_byName;
    int m_nNextID = 0;
};
