// Bitmap font generation: the 3,500 most common Chinese characters (GB2312 level 1 order)
// of WenQuanYi Micro Hei at 24 px, rasterized, packed into one texture and (second case)
// written as ".fnt" and PNG. Target: under 5 s.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "graphics/YOXFontGenerator.h"

namespace {

YOXFontGenOptions Options() {
    YOXFontGenOptions o;
    o.faceFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    o.size = 24;
    o.codes = YOXCommonHanzi(3500);
    return o;
}

void BM_GenerateCommonHanzi24(benchmark::State& state) {
    const YOXFontGenOptions o = Options();
    size_t glyphs = 0;
    for (auto _ : state) {
        const YOXFontGenResult r = YOXGenerateBitmapFont(o);
        if (!r.ok) state.SkipWithError(r.error.c_str());
        glyphs = r.glyphs.size();
        benchmark::DoNotOptimize(r.pixels.data());
    }
    state.counters["glyphs"] = double(glyphs);
}
BENCHMARK(BM_GenerateCommonHanzi24)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GenerateAndSaveCommonHanzi24(benchmark::State& state) {
    const YOXFontGenOptions o = Options();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "yox_fontgen_bench";
    std::filesystem::create_directories(dir);
    for (auto _ : state) {
        const YOXFontGenResult r = YOXGenerateBitmapFont(o);
        if (!r.ok || !YOXSaveBitmapFont(o, r, (dir / "hanzi24.fnt").string(),
                                        (dir / "hanzi24.png").string()))
            state.SkipWithError("generation or saving failed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GenerateAndSaveCommonHanzi24)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
