// Reads arbitrary bytes as an XML event table (XMLLuaLogic), checking what comes out.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "render/YOXEventTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<YOXXmlEvent> events;
    if (!YOXParseEventTable(text, events) && !events.empty()) std::abort();
    for (const YOXXmlEvent& e : events)
        if (e.call.size() <= 3) std::abort();
    return 0;
}
