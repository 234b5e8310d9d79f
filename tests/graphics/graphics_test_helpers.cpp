/*
 * Helpers that read a whole file into bytes and build paths under the fixture directory's images
 * folder.
 */
#include "graphics/graphics_test_helpers.h"

#include <fstream>
#include <iterator>

namespace yoxtest {

std::vector<uint8_t> ReadFile(const std::string& path) {
    // A missing file leaves the stream unopened, so the result is an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string FixturePath(const std::string& name) {
    return std::string(YOX_FIXTURE_DIR) + "/images/" + name;
}

}  // namespace yoxtest
