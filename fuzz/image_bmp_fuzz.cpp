// BMP decoder: arbitrary bytes decode to a picture of consistent size or fail cleanly.
#include <cstdint>
#include <cstdlib>

#include "graphics/YOXImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    YOXImage image;
    if (YOXDecodeBMP(data, size, image)) {
        if (image.width <= 0 || image.height <= 0 ||
            image.pixels.size() != static_cast<size_t>(image.width) * image.height)
            std::abort();
    }
    return 0;
}
