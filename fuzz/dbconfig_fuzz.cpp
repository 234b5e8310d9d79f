// Configuration tables: arbitrary bytes parse into a table whose every lookup, group and
// union stays inside its arrays.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/CYOXDBConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CYOXDBConfig table;
    table.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const int columns = table.GetFieldNums();
    const int rows = table.GetRowNums();
    if (columns < 0 || rows < 0) std::abort();
    // Every cell the table promises, and one past each edge.
    for (int row = 0; row <= rows + 1 && row < 64; ++row) {
        for (int column = 0; column <= columns + 1 && column < 64; ++column) {
            table.GetIntValue(column, row);
            table.GetFloatValue(column, row);
            const std::string text = table.GetStringValue(column, row);
            if ((row < 1 || column < 1 || row > rows || column > columns) && !text.empty())
                std::abort();
        }
    }
    for (int field = 0; field <= columns + 1 && field < 16; ++field)
        if (YOXIntArray* group = table.GroupField(field, table.GetStringValue(field, 1)))
            if (group->size() < 1) std::abort();
    const int u = table.UnionFieldIndex(1, 2, columns + 3);
    if (u != columns + 1 || table.UnionFieldIndex(1, 2, columns + 3) != u) std::abort();
    table.GroupField(u, "");
    table.GetFieldIndex(table.GetStringValue(1, 1));
    return 0;
}
