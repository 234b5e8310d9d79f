/*
 * Writes each trace text to the debug output with a newline appended.
 */
#include "services/YOXFileTrace.h"

#include <string>

#include "common/YOXDebug.h"

namespace yox {

void DefaultFileTrace(std::string_view text) {
    std::string line(text);
    line += '\n';
    DebugOutput(line);
}

}  // namespace yox
