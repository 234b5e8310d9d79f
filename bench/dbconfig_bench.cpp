// Configuration tables: parsing a 100,000-row table, and looking rows up by id (a group
// map built once, then hashed lookups; no scan).
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "services/CYOXDBConfig.h"

namespace {

constexpr int kRows = 100000;

const std::string& TableText() {
    // The text is built once and reused, so generating it is never timed.
    static const std::string text = [] {
        std::string t = "id,name,price,level,\n";
        char line[96];
        for (int i = 1; i <= kRows; ++i) {
            // Row i reads, for i = 1, `3,"item 1",1.5,1,` with a trailing comma before the
            // newline. Ids are i * 3, so they run from 3 to 300,000.
            std::snprintf(line, sizeof line, "%d,\"item %d\",%d.5,%d,\n", i * 3, i, i % 1000,
                          i % 60);
            t += line;
        }
        return t;
    }();
    return text;
}

void BM_TableParse100k(benchmark::State& state) {
    for (auto _ : state) {
        CYOXDBConfig table;
        table.Parse(TableText());
        benchmark::DoNotOptimize(table.GetRowNums());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(TableText().size()));
}
BENCHMARK(BM_TableParse100k)->Unit(benchmark::kMillisecond);

void BM_TableLookupById(benchmark::State& state) {
    CYOXDBConfig table;
    table.Parse(TableText());
    // Done before the timed loop, so building the map is not part of the lookup cost.
    table.GroupField(1, "3");  // builds the id map
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(1, kRows);
    std::vector<std::string> keys;
    for (int i = 0; i < 1024; ++i)
        keys.push_back(std::to_string(pick(random) * 3));
    size_t i = 0;
    int64_t sum = 0;
    for (auto _ : state) {
        // i++ & 1023 cycles through the 1,024 keys in order.
        const YOXIntArray* rows = table.GroupField(1, keys[i++ & 1023].c_str());
        sum += table.GetIntValue(4, rows->Values()[0]);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TableLookupById);

}  // namespace
