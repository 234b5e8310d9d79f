/*
 * Finds the executable's folder through the /proc/self/exe link, then picks a data folder beside
 * it or under the share path above it, checking each candidate with stat.
 */
#include "services/YOXDataDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "services/YOXPath.h"

namespace yox {
namespace {

bool IsDir(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string ProgramDir() {
    char buffer[PATH_MAX];
    // One byte is held back from the buffer, and readlink writes no terminating NUL, so the
    // returned length alone bounds the view below.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) return "./";
    const std::string_view dir = DirName(std::string_view(buffer, static_cast<size_t>(length)));
    return dir.empty() ? "./" : std::string(dir);
}

std::string FindDataDir(std::string_view name, std::string_view programDir) {
    const std::string base = WithTrailingSlash(programDir.empty() ? ProgramDir() : programDir);
    const std::string beside = WithTrailingSlash(base + std::string(name));
    if (IsDir(beside)) return beside;
    const std::string shared = WithTrailingSlash(base + "../share/orvotool/" + std::string(name));
    if (IsDir(shared)) return shared;
    // When neither folder exists, the path beside the executable is returned anyway, so callers
    // still get a name to report or create.
    return beside;
}

}  // namespace yox
