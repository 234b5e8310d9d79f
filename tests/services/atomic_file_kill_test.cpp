// Replacing a file: a writer killed at any moment leaves the old or the new file whole,
// and no temporary file survives the next write of the same target.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <string>

#include "services/CYOXAtomicFile.h"
#include "services/YOXTextFile.h"
#include "services/fs_test_helpers.h"

namespace {

constexpr size_t kFileBytes = 2 << 20;

std::set<std::string> Listing(const std::string& dir) {
    std::set<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.insert(name);
    }
    ::closedir(d);
    return names;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// A whole version: kFileBytes copies of one letter.
bool IsWholeVersion(const std::string& bytes) {
    return bytes.size() == kFileBytes && bytes.find_first_not_of(bytes[0]) == std::string::npos;
}

// A child process that saves target over and over (each version a different letter, with
// a backup link made first as a design save does) until it is killed.
pid_t StartSaver(const std::string& target, bool unnamed) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    yox::SetUnnamedTempFiles(unnamed);
    for (unsigned n = 0;; ++n) {
        const std::string temp = yox::HiddenTempName(target + "_bk");
        if (::link(target.c_str(), temp.c_str()) == 0 &&
            ::rename(temp.c_str(), (target + "_bk").c_str()) != 0)
            ::unlink(temp.c_str());
        yox::WriteFileReplacing(target, std::string(kFileBytes, static_cast<char>('a' + n % 26)));
    }
}

void KillAfter(pid_t pid, long micros) {
    timespec delay{micros / 1000000, (micros % 1000000) * 1000};
    ::nanosleep(&delay, nullptr);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

class AtomicFileKill : public ::testing::TestWithParam<bool> {};

TEST_P(AtomicFileKill, KilledSaverLeavesWholeFileAndNoTemporaries) {
    const bool unnamed = GetParam();
    fstest::TempDir dir;
    const std::string target = dir / "d.ui";
    ASSERT_TRUE(yox::WriteFileReplacing(target, std::string(kFileBytes, 'A')));
    for (int round = 0; round < 10; ++round) {
        KillAfter(StartSaver(target, unnamed), 10000 + round * 13000);
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_TRUE(IsWholeVersion(ReadAll(target)));
        // Anything left over is hidden and belongs to the dead writer.
        for (const std::string& name : Listing(dir.path())) {
            if (name != "d.ui" && name != "d.ui_bk") {
                EXPECT_EQ(name[0], '.') << name;
            }
        }
    }
    // The next save of each file clears what the killed writers left.
    yox::SetUnnamedTempFiles(unnamed);
    EXPECT_TRUE(yox::WriteFileReplacing(target, std::string(kFileBytes, 'Z')));
    EXPECT_TRUE(yox::WriteFileReplacing(target + "_bk", ReadAll(target + "_bk")));
    yox::SetUnnamedTempFiles(true);
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"d.ui", "d.ui_bk"}));
    EXPECT_EQ(ReadAll(target), std::string(kFileBytes, 'Z'));
}

INSTANTIATE_TEST_SUITE_P(Both, AtomicFileKill, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Unnamed" : "HiddenName"; });

TEST(AtomicFile, HiddenNamesOfLiveWritersStay) {
    fstest::TempDir dir;
    const std::string target = dir / "f.txt";
    // One hidden file of this (live) process, one of a process that cannot exist.
    const std::string mine = yox::HiddenTempName(target);
    std::ofstream(mine) << "x";
    const std::string dead = dir / ".f.txt.tmp2147483647_0";
    std::ofstream(dead) << "x";
    const std::string other = dir / ".g.txt.tmp2147483647_0";  // another target's
    std::ofstream(other) << "x";
    EXPECT_TRUE(yox::WriteFileReplacing(target, "new"));
    const auto names = Listing(dir.path());
    EXPECT_TRUE(names.count(mine.substr(dir.path().size())));
    EXPECT_FALSE(names.count(".f.txt.tmp2147483647_0"));
    EXPECT_TRUE(names.count(".g.txt.tmp2147483647_0"));
    EXPECT_EQ(ReadAll(target), "new");
}

TEST(AtomicFile, UncommittedFileLeavesNothing) {
    for (const bool unnamed : {true, false}) {
        fstest::TempDir dir;
        yox::SetUnnamedTempFiles(unnamed);
        {
            CYOXAtomicFile file(dir / "x.bin");
            ASSERT_TRUE(file.IsOpen());
            EXPECT_TRUE(file.Write("abc", 3));
        }
        yox::SetUnnamedTempFiles(true);
        EXPECT_TRUE(Listing(dir.path()).empty()) << unnamed;
    }
}

}  // namespace
