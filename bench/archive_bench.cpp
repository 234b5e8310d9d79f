// Archive store and load throughput: int32 values against memcpy, engine strings.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "common/CYOXMessage.h"
#include "common/CYOXString.h"

namespace {

constexpr int kValues = 4096;

// Baselines: one bulk memcpy of all values, and one 4-byte memcpy per value into a
// byte buffer (what a hand-written serializer does). The archive's int32 store is
// measured against the second.
void BM_MemcpyBulk(benchmark::State& state) {
    std::vector<int32_t> src(kValues, 7);
    std::vector<uint8_t> dst(kValues * 4);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), dst.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kValues * 4);
}
BENCHMARK(BM_MemcpyBulk);

void BM_MemcpyPerValue(benchmark::State& state) {
    std::vector<uint8_t> dst(kValues * 4);
    for (auto _ : state) {
        uint8_t* out = dst.data();
        for (int32_t i = 0; i < kValues; ++i) {
            std::memcpy(out, &i, 4);
            out += 4;
            benchmark::ClobberMemory();  // one store per value, as a serializer does
        }
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(state.iterations() * kValues * 4);
}
BENCHMARK(BM_MemcpyPerValue);

// One call of the C library's memcpy per value (not inlined by the compiler).
void BM_MemcpyCallPerValue(benchmark::State& state) {
    void* (*volatile copy)(void*, const void*, size_t) = &std::memcpy;
    std::vector<uint8_t> dst(kValues * 4);
    for (auto _ : state) {
        uint8_t* out = dst.data();
        for (int32_t i = 0; i < kValues; ++i) {
            copy(out, &i, 4);
            out += 4;
        }
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(state.iterations() * kValues * 4);
}
BENCHMARK(BM_MemcpyCallPerValue);

void BM_StoreInt32(benchmark::State& state) {
    CYOXMessage msg;
    for (auto _ : state) {
        msg.setMode(SM_WRITE);
        for (int32_t i = 0; i < kValues; ++i) {
            int32_t v = i;  // a field's value, as objects store them
            msg.SerialInt(v);
        }
        benchmark::DoNotOptimize(msg.GetBuffer());
    }
    state.SetBytesProcessed(state.iterations() * kValues * 4);
}
BENCHMARK(BM_StoreInt32);

void BM_LoadInt32(benchmark::State& state) {
    CYOXMessage msg;
    for (int32_t i = 0; i < kValues; ++i)
        msg.SerialInt(i);
    for (auto _ : state) {
        msg.setMode(SM_READ);
        int32_t sum = 0;
        for (int i = 0; i < kValues; ++i) {
            int32_t v = 0;
            msg.SerialInt(v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kValues * 4);
}
BENCHMARK(BM_LoadInt32);

void BM_StoreString(benchmark::State& state) {
    CYOXMessage msg;
    CYOXString name("ButtonOkBackground");
    for (auto _ : state) {
        msg.setMode(SM_WRITE);
        for (int i = 0; i < 256; ++i)
            msg.SerialString(name);
        benchmark::DoNotOptimize(msg.GetBuffer());
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_StoreString);

void BM_LoadString(benchmark::State& state) {
    CYOXMessage msg;
    CYOXString name("ButtonOkBackground");
    for (int i = 0; i < 256; ++i)
        msg.SerialString(name);
    CYOXString out;
    for (auto _ : state) {
        msg.setMode(SM_READ);
        for (int i = 0; i < 256; ++i)
            msg.SerialString(out);
        benchmark::DoNotOptimize(out.c_str());
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_LoadString);

// A small event message built on the stack, as senders do.
void BM_SmallEventMessage(benchmark::State& state) {
    for (auto _ : state) {
        CYOXMessage msg;
        int32_t x = 10, y = 20;
        msg.SerialInt(x);
        msg.SerialInt(y);
        msg.setMode(SM_READ);
        msg.SerialInt(x);
        msg.SerialInt(y);
        benchmark::DoNotOptimize(x + y);
    }
}
BENCHMARK(BM_SmallEventMessage);

}  // namespace
