// LeanJson against nlohmann-json on the usual JSON benchmark documents:
// parse (text to generic tree) and write (tree to compact text). Throughput
// counts the document's size for both libraries, so the two write figures
// compare alike although LeanJson escapes non-ASCII text and writes more.

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "core/json/LeanJson.h"
#include "tests/support/SourceTree.h"

namespace {

using Quellix::Ostrel::LeanJson;

// Reads a document on first use and keeps it in a static map, so later benchmarks of the same file
// don't go to the disk again. An empty text means "not read yet" as well as "could not be read",
// so a missing file is tried again on the next call.
const std::string& Document(const std::string& name) {
    static std::map<std::string, std::string> cache;
    auto& text = cache[name];
    if (text.empty()) {
        // Binary mode keeps line endings as they are on disk, so size() is the byte count that the
        // throughput is based on.
        std::ifstream file(engine::testing::TestdataDir() / "json-bench" / name, std::ios::binary);
        std::ostringstream content;
        content << file.rdbuf();
        text = content.str();
    }
    return text;
}

bool Load(benchmark::State& state, const std::string& name, const std::string*& text) {
    // Nodes of a std::map stay in place when others are added, so this pointer into the cache
    // holds for the whole benchmark.
    text = &Document(name);
    if (text->empty()) {
        state.SkipWithError(("missing " + (engine::testing::TestdataDir() / "json-bench" / name).string()).c_str());
        return false;
    }
    return true;
}

void LeanJsonParse(benchmark::State& state, const std::string& name) {
    const std::string* text = nullptr;
    if (!Load(state, name, text)) return;
    for (auto _ : state) {
        // The tree is destroyed at the end of each pass, so its teardown is timed along with the
        // parse, as it is in NlohmannParse.
        std::any value = LeanJson::Deserialize(*text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}

void NlohmannParse(benchmark::State& state, const std::string& name) {
    const std::string* text = nullptr;
    if (!Load(state, name, text)) return;
    for (auto _ : state) {
        nlohmann::json value = nlohmann::json::parse(*text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}

void LeanJsonWrite(benchmark::State& state, const std::string& name) {
    const std::string* text = nullptr;
    if (!Load(state, name, text)) return;
    // Parsed once before the loop, so that only the writing is timed.
    const std::any tree = LeanJson::Deserialize(*text);
    for (auto _ : state) {
        std::string out = LeanJson::Serialize(tree, false);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}

void NlohmannWrite(benchmark::State& state, const std::string& name) {
    const std::string* text = nullptr;
    // Returning early on a missing file also keeps the empty text from nlohmann::json::parse,
    // which throws on it.
    if (!Load(state, name, text)) return;
    const nlohmann::json tree = nlohmann::json::parse(*text);
    for (auto _ : state) {
        std::string out = tree.dump();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}

// #file turns the bare word into the file name: twitter gives "twitter.json" and benchmark names
// such as LeanJsonParse/twitter.
#define VORNAK_JSON_BENCH(file)                                         \
    BENCHMARK_CAPTURE(LeanJsonParse, file, std::string(#file ".json")); \
    BENCHMARK_CAPTURE(NlohmannParse, file, std::string(#file ".json")); \
    BENCHMARK_CAPTURE(LeanJsonWrite, file, std::string(#file ".json")); \
    BENCHMARK_CAPTURE(NlohmannWrite, file, std::string(#file ".json"));

VORNAK_JSON_BENCH(twitter)
VORNAK_JSON_BENCH(citm_catalog)
VORNAK_JSON_BENCH(canada)

}  // namespace

BENCHMARK_MAIN();
