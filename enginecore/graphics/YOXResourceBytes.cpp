/*
 * Loads a whole resource into a byte vector through the current context's file system. It measures
 * from the cursor to the end, refuses empty or oversized resources, reads in chunks until
 * everything has arrived or a read returns nothing, and closes the file on every path after it has
 * been opened.
 */
#include "graphics/YOXResourceBytes.h"

#include "common/CYOXContext.h"
#include "services/CFileSystem.h"

bool YOXReadResourceBytes(const char* name, int64_t maxBytes, std::vector<uint8_t>& bytes) {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx || !name || !*name) return false;
    CFileSystem& fs = ctx->GetFileSystem();
    YOXFilePtr file = fs.OpenResource(name, true);
    if (!file) return false;
    // Size is counted from the current position, not from the start of the file.
    const int64_t size = file->GetSize() - file->Tell();
    bool ok = size > 0 && size <= maxBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        int64_t got = 0;
        while (got < size) {
            const int n = file->Read(bytes.data() + got, static_cast<int>(size - got));
            // A read of zero or less ends the loop; the size check below then reports the failure.
            if (n <= 0) break;
            got += n;
        }
        ok = got == size;
    }
    fs.Close(file);
    return ok;
}
