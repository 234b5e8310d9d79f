// Image-set file: arbitrary bytes loaded as a ".set" file. A load either fails with an
// empty set or gives a set whose stored form loads back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/CIArchive.h"
#include "common/CIFileSystemSerial.h"
#include "common/CYOXMessage.h"
#include "graphics/CYOXImageSet.h"
#include "services/CYOXMemoryFile.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool LoadFrom(CYOXImageSet& set, const uint8_t* data, size_t size) {
    std::vector<uint8_t> copy(data, data + size);
    CYOXMemoryFile file(copy.empty() ? nullptr : copy.data(), int64_t(copy.size()), false, true);
    CIFileSystemSerial stream(&file);
    CIArchive ar(&stream, SM_READ);
    return set.Serial(ar);
}

std::vector<uint8_t> Store(CYOXImageSet& set) {
    CYOXMessage message;
    message.setMode(SM_WRITE);
    Check(set.Serial(message));
    return std::vector<uint8_t>(message.GetBuffer(), message.GetBuffer() + message.GetSize());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CYOXImageSet set;
    if (!LoadFrom(set, data, size)) {
        Check(set.GetImageCount() == 0);
        return 0;
    }
    Check(set.GetImageCount() <= int(size / 25));
    for (_Image* image : set.GetImageList())
        Check(set.FindImage(image->name.c_str()) != nullptr);
    const std::vector<uint8_t> stored = Store(set);
    CYOXImageSet back;
    Check(LoadFrom(back, stored.data(), stored.size()));
    Check(back.GetImageCount() == set.GetImageCount());
    Check(Store(back) == stored);
    return 0;
}
