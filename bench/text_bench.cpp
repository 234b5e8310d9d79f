// Text: laying out and drawing a 10,000-character paragraph (Chinese and English, wrapped
// at 400 pixels) every frame with a warm glyph cache, and the cost of a cold glyph (its
// first rasterization into the cache).
//
// ParagraphLayout: layout and glyph emission only (into a sink that keeps nothing), CPU
// time per character. ParagraphFrameGL: whole frames through the OpenGL context on a
// headless context; reports the draw commands per frame, the glyph-cache pages in use and
// the commands the batch capacity alone forces (a batch holds 341 quads).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/CYOXContext.h"
#include "common/YOXDCRegistry.h"
#include "graphics/CYOXFont.h"
#include "graphics/CYOXFontMgr.h"
#include "graphics/CYOXGLBatch.h"
#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/CYOXTextureMgr.h"
#include "graphics/YOXGL.h"
#include "services/CFileSystem.h"
#include "services/YOXCoreCfg.h"

namespace {

constexpr int kChars = 10000;
constexpr int kWidth = 400;

std::string FontBytes(const std::string& face, const std::string& file, int size) {
    auto i32 = [](std::string& s, int32_t v) { s.append(reinterpret_cast<char*>(&v), 4); };
    auto str = [&](std::string& s, const std::string& t) {
        i32(s, static_cast<int32_t>(t.size() + 1));
        i32(s, static_cast<int32_t>(t.size() + 1));
        s += t;
        s.push_back('\0');
    };
    std::string set, body, whole;
    str(set, "");
    for (int b = 0; b < 8; ++b)
        i32(set, 0);
    i32(body, size);
    i32(body, size);
    i32(body, 0);
    str(body, face);
    i32(body, 0);
    i32(body, static_cast<int32_t>(set.size()));
    i32(body, static_cast<int32_t>(set.size()));
    body += set;
    i32(body, 0);
    str(body, file);
    i32(body, 0);
    i32(body, 0);
    i32(whole, static_cast<int32_t>(body.size()));
    i32(whole, static_cast<int32_t>(body.size()));
    return whole + body;
}

struct CountingSink : IYOXGlyphSink {
    int64_t quads = 0;
    void AddGlyph(IYOXTexture*, const YOXRect&, const YOXRect&, YOXColor) override { ++quads; }
};

// One engine context with WenQuanYi Micro Hei at 16 pixels.
struct Setup {
    CYOXContext* ctx = nullptr;
    CYOXFont* font = nullptr;
    std::string dir;
    std::u16string paragraph;

    Setup() {
        char pattern[] = "/tmp/yox_text_bench_XXXXXX";
        dir = std::string(::mkdtemp(pattern) ? pattern : "/tmp") + "/";
        ::symlink("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", (dir + "wqy.ttc").c_str());
        if (FILE* f = std::fopen((dir + "p.fnt").c_str(), "wb")) {
            const std::string b = FontBytes("WenQuanYi Micro Hei", "wqy.ttc", 16);
            std::fwrite(b.data(), 1, b.size(), f);
            std::fclose(f);
        }
        ctx = CYOXContext::Create();
        CYOXContext::SetCurrent(ctx);
        ctx->GetFileSystem().SetRoot(dir);
        const std::u16string piece =
            u"中文与 English 混排的段落，在四百像素处自动换行。The quick brown fox jumps over "
            u"the lazy dog; ";
        while (paragraph.size() < kChars)
            paragraph += piece;
        paragraph.resize(kChars);
    }
    ~Setup() {
        CYOXContext::Free(ctx);
        std::filesystem::remove_all(dir);
    }
    CYOXFont* Font(int kind) {
        ctx->GetTextureMgr().SetTextureKind(kind);
        font = ctx->GetFontMgr().GetFont("p.fnt");
        return font;
    }
};

void Draw(CYOXFont& font, const std::u16string& text) {
    font.DrawText(text.data(), text.data() + text.size(), {0, kWidth, 0, 1 << 20}, 0xFF000000u,
                  TEXT_WRAP_LEFT);
}

void ParagraphLayout(benchmark::State& state) {
    Setup s;
    CYOXFont* font = s.Font(YOX_TEXTURE_IMAGE);
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    CountingSink sink;
    s.ctx->GetFontMgr().SetGlyphSink(&sink);
    Draw(*font, s.paragraph);  // warm the cache
    for (auto _ : state) {
        Draw(*font, s.paragraph);
    }
    s.ctx->GetFontMgr().SetGlyphSink(nullptr);
    state.counters["time_per_char"] = benchmark::Counter(
        kChars, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["pages_used"] = font->GetPageCount();
}
BENCHMARK(ParagraphLayout)->Unit(benchmark::kMicrosecond);

void ParagraphFrameGL(benchmark::State& state) {
    Setup s;
    YOXCoreCfg cfg;
    CYOXOpenGLESDC dc;
    dc.SetCfg(&cfg);
    if (!dc.Init(kWidth, 600, nullptr)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    YOXSetCurrentDC(&dc);
    CYOXFont* font = s.Font(YOX_TEXTURE_OPENGL);
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    CountingSink counter;
    s.ctx->GetFontMgr().SetGlyphSink(&counter);
    Draw(*font, s.paragraph);
    s.ctx->GetFontMgr().SetGlyphSink(nullptr);
    dc.BeginScene();
    dc.SetBlendMode(BM_BLEND);
    Draw(*font, s.paragraph);  // warm the cache and the textures
    dc.EndScene();
    for (auto _ : state) {
        dc.BeginScene();
        dc.SetBlendMode(BM_BLEND);
        Draw(*font, s.paragraph);
        dc.EndScene();
        glFinish();
    }
    YOXSetCurrentDC(nullptr);
    const int64_t perBatch = CYOXGLBatch::kMaxVertices / 6;
    state.counters["time_per_char"] = benchmark::Counter(
        kChars, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["commands_per_frame"] = dc.GetLastFrameCommandCount();
    state.counters["pages_used"] = font->GetPageCount();
    state.counters["quads_per_frame"] = static_cast<double>(counter.quads);
    // Quads that reach the batch (the rest of the paragraph lies below the frame and is
    // cut away), and the commands the batch's capacity alone forces for them: one run per
    // full batch even with a single glyph page.
    const int64_t drawn = dc.GetLastFrameVertexCount() / 6;
    state.counters["quads_drawn_per_frame"] = static_cast<double>(drawn);
    state.counters["batch_forced_commands"] =
        static_cast<double>((drawn + perBatch - 1) / perBatch);
}
BENCHMARK(ParagraphFrameGL)->Unit(benchmark::kMillisecond);

// First rasterization of 64 different Chinese characters.
void ColdGlyph(benchmark::State& state) {
    Setup s;
    CYOXFont* font = s.Font(YOX_TEXTURE_IMAGE);
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    constexpr int kGlyphs = 64;
    for (auto _ : state) {
        state.PauseTiming();
        font->EmptyGlyphCache();
        state.ResumeTiming();
        for (uint32_t code = 0x4E00; code < 0x4E00 + kGlyphs; ++code) {
            YOXGlyph g;
            benchmark::DoNotOptimize(font->GetGlyph(code, false, &g));
        }
    }
    state.counters["time_per_glyph"] = benchmark::Counter(
        kGlyphs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ColdGlyph)->Unit(benchmark::kMicrosecond);

}  // namespace
