// The package tool saving a package of 2,000 files, half of them Lua scripts compiled to
// bytecode on the way (target: under 5 s). Also the compiler alone on one script.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/CPackageToolModel.h"
#include "script/YOXLuaCompile.h"

namespace fs = std::filesystem;

namespace {

// Even indices become .lua scripts and odd ones .png blobs, so 1,000 scripts are compiled per
// save.
constexpr int kFiles = 2000;

// A script of about 2 KB, different for each n.
std::string Script(int n) {
    // The header line and the constants inside each function contain n, so no two scripts share
    // the same text.
    std::string s = "-- script " + std::to_string(n) + "\nlocal M = {}\n";
    for (int f = 0; f < 12; ++f) {
        s += "function M.f" + std::to_string(f) +
             "(a, b)\n  local t = {}\n"
             "  for i = 1, a do t[#t + 1] = i * b + " +
             std::to_string(n + f) + " end\n  return table.concat(t, \",\")\nend\n";
    }
    return s + "return M\n";
}

struct Files {
    Files() {
        std::string pattern = (fs::temp_directory_path() / "yoxpacktool-XXXXXX").string();
        // Without a directory there is nothing to benchmark, so the process aborts.
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        fs::create_directories(dir / "src");
        // The non-script files hold 4,096 copies of one byte; only their .png name sets them apart
        // from the scripts.
        const std::string blob(4096, '\x5a');
        for (int i = 0; i < kFiles; ++i) {
            const bool lua = i % 2 == 0;
            const fs::path p = dir / "src" / ("f" + std::to_string(i) + (lua ? ".lua" : ".png"));
            std::ofstream(p, std::ios::binary) << (lua ? Script(i) : blob);
        }
    }
    // Runs at static destruction, after all benchmarks, and ignores removal errors through the
    // error_code.
    ~Files() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

const Files& TheFiles() {
    // The files are created on first use and shared by every iteration.
    static Files files;
    return files;
}

void BM_SavePackage2000(benchmark::State& state) {
    const Files& files = TheFiles();
    const std::string target = (files.dir / "out" / "game.YOX").string();
    // The output directory is made once, outside the timed loop.
    fs::create_directories(files.dir / "out");
    size_t compiled = 0;
    for (auto _ : state) {
        // A fresh model each iteration keeps added files from building up across saves.
        CPackageToolModel fresh;
        for (const auto& e : fs::directory_iterator(files.dir / "src"))
            fresh.AddFile(e.path().string());
        CPackageToolModel::JobResult r = fresh.Save(target);
        // A failed save, or a count other than kFiles, skips with the result's message.
        if (!r.ok || r.written != kFiles) state.SkipWithError(r.message.c_str());
        compiled = r.compiled;
    }
    state.counters["files"] = kFiles;
    state.counters["compiled"] = static_cast<double>(compiled);
}
// Fixed at three iterations, because each one writes all 2,000 files.
BENCHMARK(BM_SavePackage2000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CompileOneScript(benchmark::State& state) {
    const std::string text = Script(1);
    std::string bytecode;
    for (auto _ : state) {
        // The same output string is reused on every call; the return value is not checked.
        yox::CompileLuaChunk(text, "f1.lua", bytecode);
        benchmark::DoNotOptimize(bytecode.data());
    }
    // Throughput is measured in bytes of script source compiled.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CompileOneScript);

}  // namespace
