/*
 * Reads a comma-separated table into one row-major vector of cells; text cells hold offsets into a
 * single buffer of NUL-terminated strings. Parse walks the text line by line: the first line
 * supplies the column names, and every later field goes through AddCell, which chooses the cell
 * type from the field's bytes. The getters find a cell through At and convert it to the type asked
 * for. Group maps key rows by the text AppendCellText gives a cell; column groups are built on
 * first use, union groups as soon as the union is created. The registry owns the tables by path
 * and keeps raw pointers to them in slots indexed by ID.
 */
#include "services/CYOXDBConfig.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/CYOXContext.h"
#include "services/CFileSystem.h"
#include "services/DebugTrace.h"
#include "services/YOXTextFile.h"

namespace {

// Characters that make an unquoted field a text cell.
bool IsTextByte(unsigned char c) {
    if (c >= 10 && c <= 31) return true;
    // strchr alone would also match 0, because it finds the string's terminator; the c != 0 test
    // excludes that. '-', '+' and '.' are not listed, so signed and decimal numbers stay numeric.
    return std::strchr("!\"#$%&'()*,/", c) != nullptr && c != 0;
}

// The text between the first and the second double quote, or the whole field.
std::string_view Unquote(std::string_view field) {
    const size_t open = field.find('"');
    if (open == std::string_view::npos) return field;
    const size_t close = field.find('"', open + 1);
    return field.substr(
        open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
}

// atoi and atof without their undefined overflow: out-of-range values saturate.
int32_t ToInt(const char* text) {
    errno = 0;
    // strtoll stops at the first non-digit and saturates at the long long range; the clamps narrow
    // that to 32 bits, so "3000000000" gives INT32_MAX.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

float ToFloat(const char* text) {
    const double value = std::strtod(text, nullptr);
    if (std::isnan(value)) return static_cast<float>(value);
    if (value > FLT_MAX) return INFINITY;
    if (value < -FLT_MAX) return -INFINITY;
    return static_cast<float>(value);
}

int32_t Truncate(float value) {
    if (std::isnan(value)) return 0;
    // 2147483647.0f rounds up to 2^31, which int32 cannot hold, so anything at or above it
    // saturates. Smaller values truncate toward zero, e.g. -2.9 gives -2.
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Whether text is a plain number for atoi/atof (optional sign, digits, one point).
bool LooksNumeric(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c != '.' && c != ' ') {
            return false;
        }
    }
    // An empty field counts as numeric; a field of only blanks, or of only a sign, does not.
    return digits || text.empty();
}

// Splits a line into its fields: every comma outside double quotes ends one.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    bool quoted = false;
    size_t start = 0;
    // Text after the last comma forms no field, so "1,2," and "1,2,x" both give two fields.
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == ',' && !quoted) {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
}

}  // namespace

int CYOXDBConfig::Parse(std::string_view text) {
    m_names.clear();
    m_cells.clear();
    m_texts.clear();
    m_groups.clear();
    m_unions.clear();
    m_nRows = 0;
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);

    int problems = 0;
    int lines = 0;
    std::vector<std::string_view> fields;
    size_t pos = 0;
    while (pos < text.size()) {
        // Runs of CR and LF are skipped together, so CRLF endings and blank lines add no rows.
        while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n'))
            ++pos;
        if (pos >= text.size()) break;
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        // The line is cut at kMaxLine bytes. The next pass of the loop starts at the cut, so the
        // rest is read as a new line and a new row.
        if (end - pos > kMaxLine) {
            DebugTrace("table %s: line %d is longer than %zu bytes and goes on as the next line",
                       m_name.c_str(), lines + 1, kMaxLine);
            ++problems;
            end = pos + kMaxLine;
        }
        const std::string_view line = text.substr(pos, end - pos);
        pos = end;
        SplitFields(line, fields);
        if (lines == 0) {
            for (std::string_view field : fields)
                m_names.emplace_back(Unquote(field));
        } else {
            // A mismatched row still appends all its cells. At computes positions from the column
            // count, so every later row reads shifted cells.
            if (fields.size() != m_names.size()) {
                DebugTrace(
                    "table %s: row %d has %zu fields where %zu columns are named; the "
                    "cells of later rows shift",
                    m_name.c_str(), lines, fields.size(), m_names.size());
                ++problems;
            }
            for (std::string_view field : fields)
                AddCell(field, lines, problems);
        }
        ++lines;
    }
    // Example: "a,b,\n1,2.5,\n" leaves lines at 2, which is one row holding an int cell 1 and a
    // float cell 2.5.
    m_nRows = lines > 0 ? lines - 1 : 0;
    // Each column gets an empty group slot. The clear above also dropped the union fields and
    // freed the earlier maps along with the arrays GroupField returned from them.
    m_groups.resize(m_names.size());
    return problems;
}

void CYOXDBConfig::AddCell(std::string_view field, int row, int& problems) {
    Cell cell;
    bool isText = false;
    for (unsigned char c : field)
        isText = isText || IsTextByte(c);
    if (isText) {
        cell.type = eCellText;
        // The offset is taken before the append, so it points at the start of this text; the NUL
        // appended after it ends the string that the getters read.
        cell.text = static_cast<uint32_t>(m_texts.size());
        m_texts.append(Unquote(field));
        m_texts.push_back('\0');
    } else {
        const std::string value(field);
        // An unreadable number is reported but still stored, converted as far as strtoll or strtod
        // can read it: "1e5" has no point, so it stores the int 1.
        if (!LooksNumeric(field)) {
            DebugTrace("table %s: row %d: \"%s\" is not a number (unquoted text?)", m_name.c_str(),
                       row, value.c_str());
            ++problems;
        }
        if (field.find('.') != std::string_view::npos) {
            cell.type = eCellFloat;
            cell.f = ToFloat(value.c_str());
        } else {
            cell.i = ToInt(value.c_str());
        }
    }
    m_cells.push_back(cell);
}

const CYOXDBConfig::Cell* CYOXDBConfig::At(int column, int row) const {
    const int64_t fields = static_cast<int64_t>(m_names.size());
    if (column < 1 || row < 1 || column > fields || row > m_nRows) return nullptr;
    // 64-bit arithmetic keeps the product from overflowing int. With 4 columns, column 2 of row 3
    // is index 4*2+1 = 9.
    const int64_t index = fields * (row - 1) + (column - 1);
    // A damaged file may have fewer cells than its rows and columns promise.
    return index < static_cast<int64_t>(m_cells.size()) ? &m_cells[static_cast<size_t>(index)]
                                                        : nullptr;
}

int CYOXDBConfig::GetIntValue(int column, int row) const {
    const Cell* cell = At(column, row);
    if (!cell) return 0;
    switch (cell->type) {
        case eCellInt:
            return cell->i;
        case eCellFloat:
            return Truncate(cell->f);
        case eCellText:
            // A text cell is read only as far as it looks numeric, so "12abc" gives 12 and "abc"
            // gives 0.
            return ToInt(m_texts.c_str() + cell->text);
    }
    return 0;
}

float CYOXDBConfig::GetFloatValue(int column, int row) const {
    const Cell* cell = At(column, row);
    if (!cell) return 0;
    switch (cell->type) {
        case eCellInt:
            return static_cast<float>(cell->i);
        case eCellFloat:
            return cell->f;
        case eCellText:
            return ToFloat(m_texts.c_str() + cell->text);
    }
    return 0;
}

void CYOXDBConfig::AppendCellText(const Cell* cell, std::string& out) const {
    if (!cell) return;
    char buffer[64];
    switch (cell->type) {
        case eCellInt:
            std::snprintf(buffer, sizeof buffer, "%d", cell->i);
            out += buffer;
            break;
        case eCellFloat: {
            // "%f" of a huge float is long: size it first.
            const int n = std::snprintf(nullptr, 0, "%f", static_cast<double>(cell->f));
            const size_t at = out.size();
            // The extra byte is room for the NUL that snprintf writes; the resize after the call
            // cuts it off.
            out.resize(at + static_cast<size_t>(n) + 1);
            std::snprintf(out.data() + at, static_cast<size_t>(n) + 1, "%f",
                          static_cast<double>(cell->f));
            out.resize(at + static_cast<size_t>(n));
            break;
        }
        case eCellText:
            out += m_texts.c_str() + cell->text;
            break;
    }
}

const char* CYOXDBConfig::GetStringValue(int column, int row) const {
    m_scratch.clear();
    AppendCellText(At(column, row), m_scratch);
    return m_scratch.c_str();
}

int CYOXDBConfig::GetFieldIndex(const char* name, int hint) const {
    if (hint != -1 && hint != 0) return hint;
    if (!name) return -1;
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name) return static_cast<int>(i) + 1;
    return -1;
}

void CYOXDBConfig::AppendKey(int field, int row, std::string& key) const {
    const int columns = GetFieldNums();
    if (field <= columns) {
        AppendCellText(At(field, row), key);
        return;
    }
    for (const Union& u : m_unions) {
        if (u.field != field) continue;
        // The three cell texts are joined with nothing between them, e.g. 7, "ab" and 2.5 give
        // "7ab2.500000". A field that is neither a column nor a union leaves the key empty.
        for (int column : {u.first, u.second, u.third})
            AppendCellText(At(column, row), key);
        return;
    }
}

void CYOXDBConfig::BuildGroup(size_t slot) {
    auto map = std::make_unique<GroupMap>();
    const int field = static_cast<int>(slot) + 1;
    std::string key;
    // Each row lands in exactly one group, and rows are pushed in ascending order, so every array
    // is sorted. A row without a cell in a damaged file goes under the key "".
    for (int row = 1; row <= m_nRows; ++row) {
        key.clear();
        AppendKey(field, row, key);
        (*map)[key].push(row);
    }
    m_groups[slot] = std::move(map);
}

YOXIntArray* CYOXDBConfig::GroupField(int field, const char* value) {
    // The range includes union fields, which sit after the columns in m_groups. A null value looks
    // up the empty key.
    if (field < 1 || static_cast<size_t>(field) > m_groups.size()) return nullptr;
    const size_t slot = static_cast<size_t>(field) - 1;
    if (!m_groups[slot]) BuildGroup(slot);
    auto it = m_groups[slot]->find(value ? value : "");
    return it == m_groups[slot]->end() ? nullptr : &it->second;
}

int CYOXDBConfig::UnionFieldIndex(int first, int second, int third) {
    for (const Union& u : m_unions)
        if (u.first == first && u.second == second && u.third == third) return u.field;
    // Union fields are numbered after the columns and after earlier unions: with 5 columns the
    // first union is field 6 and the next is 7. The same ordered triple reuses its field, but the
    // same columns in another order make a new field.
    const int field = static_cast<int>(m_groups.size()) + 1;
    m_unions.push_back({first, second, third, field});
    m_groups.emplace_back();
    BuildGroup(m_groups.size() - 1);
    return field;
}

// ---- Registry.

CYOXDBCfgSystem* CYOXDBCfgSystem::Instance() {
    static CYOXDBCfgSystem system;
    return &system;
}

void CYOXDBCfgSystem::CreateIndex(int count) {
    // Slots only grow; a count below the current size keeps every existing slot.
    if (count > kMaxSlots) {
        DebugTrace("CYOXDBCfgSystem::CreateIndex: %d slots refused (at most %d)", count, kMaxSlots);
        return;
    }
    if (count > 0 && static_cast<size_t>(count) > m_slots.size())
        m_slots.resize(static_cast<size_t>(count), nullptr);
}

int CYOXDBCfgSystem::LoadText(const char* path, std::string_view text) {
    const std::string name = path ? path : "";
    if (auto it = m_byName.find(name); it != m_byName.end()) return it->second->GetID();
    auto table = std::make_unique<CYOXDBConfig>();
    table->SetName(name);
    table->Parse(text);
    const int id = m_nNextID++;
    table->SetID(id);
    // A table loaded before its slot was reserved still gets one.
    if (static_cast<size_t>(id) >= m_slots.size()) m_slots.resize(static_cast<size_t>(id) + 1);
    // The table stays owned by m_byName, whose nodes never move, so this raw pointer stays valid
    // as long as the registry holds the table.
    m_slots[static_cast<size_t>(id)] = table.get();
    m_byName.emplace(name, std::move(table));
    return id;
}

int CYOXDBCfgSystem::Load(const char* path) {
    const std::string name = path ? path : "";
    if (auto it = m_byName.find(name); it != m_byName.end()) return it->second->GetID();
    CYOXContext* context = CYOXContext::GetCurrent();
    std::string text;
    // A failed read is not remembered, so a later Load of the same path tries again.
    if (!context || !yox::ReadResourceText(context->GetFileSystem(), name, text)) {
        DebugTrace("table %s: cannot be read", name.c_str());
        return 0;
    }
    return LoadText(name.c_str(), text);
}

CYOXDBConfig* CYOXDBCfgSystem::GetDBCfgByName(const char* path) const {
    auto it = m_byName.find(std::string_view(path ? path : ""));
    return it == m_byName.end() ? nullptr : it->second.get();
}

CYOXDBConfig* CYOXDBCfgSystem::GetDBCfgByID(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= m_slots.size()) return nullptr;
    return m_slots[static_cast<size_t>(id)];
}
