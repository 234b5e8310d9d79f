// Path-line configuration: a table of arbitrary bytes adds its rows as path lines; every
// registered line holds only points read from its row.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/CYOXAStarFinder.h"
#include "services/CYOXDBConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CYOXDBConfig table;
    table.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    CYOXPathLineMgr manager;
    const int added = manager.AddFromTable(table);
    if (added < 0 || added > table.GetRowNums()) std::abort();
    if (static_cast<size_t>(added) != manager.GetLineCount()) std::abort();
    for (int row = 1; row <= table.GetRowNums(); ++row) {
        const YOXPathLine* line = manager.GetPathLine(table.GetIntValue(1, row));
        if (!line) std::abort();
        const int columns = table.GetFieldNums();
        if (line->vecPt.size() > (columns > 2 ? columns - 2 : 0)) std::abort();
    }
    return 0;
}
