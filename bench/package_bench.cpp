// Packages: opening a large directory, looking names up in it, and reading a large
// entry compared with reading the same bytes from a plain file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "services/CDiskFile.h"
#include "services/CYOXPackage.h"
#include "services/CYOXPackageFile.h"
#include "services/YOXFileCopy.h"
#include "services/YOXPackageFormat.h"

namespace {

constexpr int64_t kLargeSize = 32 << 20;
constexpr int kChunk = 64 << 10;

// A temporary folder for the benchmark's files, removed at exit.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "yoxbench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        m_path = pattern + "/";
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

const std::string& BenchDir() {
    static BenchFolder folder;
    return folder.path();
}

// Absolute package paths are traced as debug text; keep the output clean.
void Quiet(std::string_view) {}

// The machine may be shared: the fastest repetition is the fairest comparison.
double Fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

std::string EntryName(int i) {
    return "folder" + std::to_string(i % 50) + "/file" + std::to_string(i) + ".png";
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
}

// A package of count entries of 32 bytes each, laid out by the format.
const std::string& ManyEntries(int count) {
    static std::map<int, std::string> paths;
    auto it = paths.find(count);
    if (it != paths.end()) return it->second;
    std::vector<uint8_t> data(static_cast<size_t>(count) * 32, 0x5A);
    yox::YOXPackageHeader header;
    header.buildCounter = 1;
    header.dirOffset = static_cast<uint32_t>(16 + data.size());
    header.entryCount = static_cast<uint32_t>(count);
    std::vector<uint8_t> bytes = yox::EncodePackageHeader(header);
    bytes.insert(bytes.end(), data.begin(), data.end());
    for (int i = 0; i < count; ++i) {
        yox::AppendDirRecord(bytes, EntryName(i), static_cast<uint32_t>(16 + i * 32), 32);
    }
    std::string path = BenchDir() + "many" + std::to_string(count) + ".YOX";
    WriteAll(path, bytes);
    return paths[count] = path;
}

// One package holding a large entry, and the same bytes as a plain file. Both files
// are written by the engine in the same way (the page cache keeps files written in
// different patterns in differently sized blocks, which alone changes read speed).
void MakeLarge() {
    static bool done = false;
    if (done) return;
    std::vector<uint8_t> content(kLargeSize);
    std::mt19937 random(1);
    for (auto& b : content)
        b = static_cast<uint8_t>(random());
    WriteAll(BenchDir() + "large.src", content);
    CYOXPackage builder;
    builder.SetTrace(Quiet);
    builder.AddEntry("large.bin", BenchDir() + "large.src");
    if (!builder.BuildPackage(BenchDir() + "large.YOX")) std::abort();
    CYOXPackage reader;
    reader.SetTrace(Quiet);
    if (!reader.OpenPackage(BenchDir() + "large.YOX")) std::abort();
    auto entry = reader.OpenEntry("large.bin");
    if (!entry || !yox::CopyFileTo(*entry, BenchDir() + "large.bin")) std::abort();
    done = true;
}

void BM_OpenPackage(benchmark::State& state) {
    const std::string& path = ManyEntries(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CYOXPackage package;
        package.SetTrace(Quiet);
        if (!package.OpenPackage(path)) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(package.GetEntries().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenPackage)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LookupName(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    CYOXPackage package;
    package.SetTrace(Quiet);
    if (!package.OpenPackage(ManyEntries(count))) state.SkipWithError("open failed");
    package.HasEntry("warm-up");
    std::vector<std::string> names;
    std::mt19937 random(2);
    for (int i = 0; i < 1024; ++i) {
        int n = static_cast<int>(random() % static_cast<unsigned>(count));
        names.push_back(i % 2 ? "file" + std::to_string(n) + ".png" : EntryName(n));
    }
    size_t i = 0;
    for (auto _ : state) {
        auto file = package.OpenEntry(names[i++ & 1023]);
        if (!file) state.SkipWithError("lookup failed");
        benchmark::DoNotOptimize(file.get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupName)->Arg(1000)->Arg(10000)->Arg(100000);

void ReadAll(benchmark::State& state, IFile& file, std::vector<char>& buffer) {
    file.SetPos(0);
    int64_t total = 0;
    while (true) {
        int got = file.Read(buffer.data(), kChunk);
        if (got <= 0) break;
        total += got;
    }
    if (total != kLargeSize) state.SkipWithError("short read");
    benchmark::DoNotOptimize(buffer.data());
}

void BM_ReadPackageEntry(benchmark::State& state) {
    MakeLarge();
    CYOXPackage package;
    package.SetTrace(Quiet);
    if (!package.OpenPackage(BenchDir() + "large.YOX")) state.SkipWithError("open failed");
    std::vector<char> buffer(kChunk);
    for (auto _ : state) {
        auto file = package.OpenEntry("large.bin");
        ReadAll(state, *file, buffer);
    }
    state.SetBytesProcessed(state.iterations() * kLargeSize);
}
BENCHMARK(BM_ReadPackageEntry)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_ReadPlainFile(benchmark::State& state) {
    MakeLarge();
    std::vector<char> buffer(kChunk);
    for (auto _ : state) {
        auto file = CDiskFile::Open(BenchDir() + "large.bin", "rb");
        ReadAll(state, *file, buffer);
    }
    state.SetBytesProcessed(state.iterations() * kLargeSize);
}
BENCHMARK(BM_ReadPlainFile)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// Both reads in every iteration, each timed on its own, so that they see the same load on
// a shared machine. Counters: "ratio", the plain read's time over the package read's in
// CPU time of this thread (system time included, waiting for a core not), and
// "wall_ratio" the same in elapsed time; the fastest iteration of each read counts. 1
// means the package read is as fast as the plain one.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_ReadRatio(benchmark::State& state) {
    MakeLarge();
    CYOXPackage package;
    package.SetTrace(Quiet);
    if (!package.OpenPackage(BenchDir() + "large.YOX")) state.SkipWithError("open failed");
    std::vector<char> buffer(kChunk);
    using Clock = std::chrono::steady_clock;
    double cpuPlain = 1e30, cpuPackage = 1e30, wallPlain = 1e30, wallPackage = 1e30;
    for (auto _ : state) {
        const auto w0 = Clock::now();
        const double c0 = ThreadSeconds();
        auto plain = CDiskFile::Open(BenchDir() + "large.bin", "rb");
        ReadAll(state, *plain, buffer);
        const auto w1 = Clock::now();
        const double c1 = ThreadSeconds();
        auto entry = package.OpenEntry("large.bin");
        ReadAll(state, *entry, buffer);
        const auto w2 = Clock::now();
        const double c2 = ThreadSeconds();
        cpuPlain = std::min(cpuPlain, c1 - c0);
        cpuPackage = std::min(cpuPackage, c2 - c1);
        wallPlain = std::min(wallPlain, std::chrono::duration<double>(w1 - w0).count());
        wallPackage = std::min(wallPackage, std::chrono::duration<double>(w2 - w1).count());
    }
    state.counters["ratio"] = cpuPackage > 0 ? cpuPlain / cpuPackage : 0;
    state.counters["wall_ratio"] = wallPackage > 0 ? wallPlain / wallPackage : 0;
}
BENCHMARK(BM_ReadRatio)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
