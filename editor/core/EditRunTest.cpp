/*
 * Builds the argument lists for running a design in the external player and for opening Lua
 * scripts in an external editor, and checks whether a started process is still running.
 * YOXFindPlayer and YOXPickLuaFile search the file system. YOXLuaEditorCommand uses YOXSplitWords
 * to turn the preference text into a program and its arguments. No state is kept between calls.
 */
#include "core/EditRunTest.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

std::vector<std::string> YOXPlayerArguments(const std::string& design, const std::string& preset,
                                            bool landscape, bool winFrame) {
    return {design, preset, landscape ? "1" : "0", winFrame ? "1" : "0"};
}

namespace {

bool IsExecutable(const fs::path& p) {
    struct stat st {};
    // A candidate counts only when it is a regular file with execute permission for this process,
    // so a folder named yoxplayer is passed over.
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

}  // namespace

std::string YOXFindPlayer(const std::string& editorDir, std::string_view pathList) {
    const char* kName = "yoxplayer";
    if (!editorDir.empty()) {
        const fs::path dir(editorDir);
        // The returned path is lexically normalised, so /b/editor/app/../../player/yoxplayer comes
        // back as /b/player/yoxplayer.
        for (const fs::path& p : {dir / kName, dir / ".." / ".." / "player" / kName})
            if (IsExecutable(p)) return p.lexically_normal().string();
    }
    while (!pathList.empty()) {
        const size_t colon = pathList.find(':');
        const std::string_view part = pathList.substr(0, colon);
        // After the last colon the rest becomes empty, so "/usr/bin:" ends the loop without
        // yielding an empty final entry.
        pathList =
            colon == std::string_view::npos ? std::string_view() : pathList.substr(colon + 1);
        // An empty entry is the current folder, which is never searched here.
        if (part.empty() || part.front() != '/') continue;
        const fs::path p = fs::path(std::string(part)) / kName;
        if (IsExecutable(p)) return p.string();
    }
    return {};
}

std::vector<std::string> YOXSplitWords(std::string_view preference) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (char ch : preference) {
        // Inside quotes every character, blanks included, joins the word until the same quote
        // character returns; an unclosed quote takes the rest of the text.
        if (quote) {
            if (ch == quote)
                quote = 0;
            else
                word += ch;
            continue;
        }
        if (ch == '"' || ch == '\'') {
            // Setting inWord here keeps an empty quoted pair, such as "", as an empty word.
            quote = ch;
            inWord = true;
        } else if (ch == ' ' || ch == '\t') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += ch;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

std::vector<std::string> YOXLuaEditorCommand(std::string_view preference, const std::string& file) {
    std::vector<std::string> words = YOXSplitWords(preference);
    if (words.empty()) words.push_back("xdg-open");
    if (!file.empty()) words.push_back(file);
    return words;
}

std::string YOXPickLuaFile(const std::vector<std::string>& candidates, const std::string& folder) {
    std::error_code ec;
    for (const std::string& c : candidates) {
        if (c.empty()) continue;
        fs::path p(c);
        // A relative candidate is resolved against folder only when folder is given. An error from
        // is_regular_file means the candidate is simply not taken.
        if (p.is_relative() && !folder.empty()) p = fs::path(folder) / p;
        if (fs::is_regular_file(p, ec)) return p.lexically_normal().string();
    }
    if (folder.empty()) return {};
    std::vector<std::string> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() == ".lua" && it->is_regular_file(ec)) found.push_back(p.string());
    }
    // The sort compares full path strings bytewise; because every entry has the same folder
    // prefix, this gives name order.
    std::sort(found.begin(), found.end());
    return found.empty() ? std::string() : found.front();
}

bool YOXProcessRunning(long long pid) {
    if (pid <= 0) return false;
    // A child of ours that ended is collected here, so it does not count as running.
    int status = 0;
    // With WNOHANG this returns the pid when that child has ended (and reaps it), 0 while it still
    // runs, and -1 when it is not our child.
    const pid_t r = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
    if (r == static_cast<pid_t>(pid)) return false;
    // Signal 0 only tests whether the process exists; EPERM means it exists but we may not signal
    // it.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}
