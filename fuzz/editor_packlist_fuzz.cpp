// Packing list of texture merging: arbitrary bytes read as a ".fs" file. A read either
// fails with no items or gives items whose stored form reads back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/CIArchive.h"
#include "common/CIFileSystemSerial.h"
#include "common/CYOXMessage.h"
#include "core/CEditImageFilesState.h"
#include "services/CYOXMemoryFile.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool ReadFrom(std::vector<ImageFileItem>& items, const uint8_t* data, size_t size) {
    std::vector<uint8_t> copy(data, data + size);
    CYOXMemoryFile file(copy.empty() ? nullptr : copy.data(), int64_t(copy.size()), false, true);
    CIFileSystemSerial stream(&file);
    CIArchive ar(&stream, SM_READ);
    return YOXSerialPackList(ar, items);
}

std::vector<uint8_t> Store(std::vector<ImageFileItem>& items) {
    CYOXMessage message;
    message.setMode(SM_WRITE);
    Check(YOXSerialPackList(message, items));
    return std::vector<uint8_t>(message.GetBuffer(), message.GetBuffer() + message.GetSize());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<ImageFileItem> items;
    if (!ReadFrom(items, data, size)) {
        Check(items.empty());
        return 0;
    }
    Check(items.size() <= size / 24);
    const std::vector<uint8_t> stored = Store(items);
    std::vector<ImageFileItem> back;
    Check(ReadFrom(back, stored.data(), stored.size()));
    Check(back == items);
    Check(Store(back) == stored);
    return 0;
}
