// String tables: arbitrary bytes are read as a language table, plain and swapped.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "services/CYOXStringTable.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t lines = 1;
    for (char c : text.substr(0, text.find('\0')))
        if (c == '\n' || c == '\r') ++lines;

    for (bool swap : {false, true}) {
        CYOXStringTable table;
        table.LoadText(text, swap);
        Check(table.Count() <= lines);

        // Every line with '=' maps its key (or, swapped, its value) to something.
        const std::string_view first = text.substr(0, text.find_first_of("\r\n"));
        const size_t eq = first.rfind('=');
        if (eq != std::string_view::npos && first.find('\0') == std::string_view::npos) {
            const std::string key(swap ? first.substr(eq + 1) : first.substr(0, eq));
            const char* out = table.Translate(key.c_str());
            Check(out != nullptr);
            Check(std::strchr(out, '\n') == nullptr && std::strchr(out, '\r') == nullptr);
        }
        // A text without an entry comes back as it is.
        const char* probe = "\x01probe\x02";
        Check(std::strcmp(table.Translate(probe), probe) == 0 || table.Count() > 0);
    }
    return 0;
}
