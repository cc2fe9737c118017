// The runtime-style number texts on their hot paths (logs, JSON writers)
// beside the C library, std::to_chars and fast_float: shortest double text, "F2",
// a composite format, double parsing and the "O" date-time text. Every
// formatting case appends into one reused string, as callers do.

#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "base/Format.h"
#include "base/NumberFormat.h"
#include "base/NumberParse.h"

namespace {

// The inputs shared by all number benchmarks. The fixed seed gives the same values on each run, so
// results can be compared. A factor below 1000 in size is scaled by 10^-6 to 10^6, for example
// 12.5 with exponent -3 gives 0.0125, so no value exceeds 10^9 in size. The count of 1024 is a
// power of two because the loops wrap their index with & 1023: 1023 is followed by 0. A new size
// needs a new mask in each loop.
const std::vector<double>& Values() {
    static const std::vector<double> values = [] {
        std::mt19937_64 random(42);
        std::uniform_real_distribution<double> mantissa(-1000.0, 1000.0);
        std::uniform_int_distribution<int> exponent(-6, 6);
        std::vector<double> result(1024);
        for (double& value : result) value = mantissa(random) * std::pow(10.0, exponent(random));
        return result;
    }();
    return values;
}

// The same values as text, written by base::ToString, so the three parsers read identical input.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> result;
        for (const double value : Values()) result.push_back(base::ToString(value));
        return result;
    }();
    return texts;
}

void BM_Shortest_AppendNumber(benchmark::State& state) {
    std::string out;
    std::size_t i = 0;
    for (auto _ : state) {
        // Clearing keeps the string's capacity, so after the first passes the appends need no new
        // memory and the formatting itself is what gets timed.
        out.clear();
        base::AppendNumber(out, Values()[i++ & 1023]);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Shortest_AppendNumber);

// std::to_chars of each value with `format` (none: the shortest form).
template <typename... Format>
void AppendToChars(benchmark::State& state, Format... format) {
    std::string out;
    std::size_t i = 0;
    for (auto _ : state) {
        out.clear();
        char buffer[64];
        // With no format arguments std::to_chars writes the shortest text that reads back to the
        // same double; with fixed and 2 it writes two decimals. The longest fixed text here is
        // about 14 characters, as in -1000000000.00, so the buffer suffices and the error code is
        // not looked at.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, Values()[i++ & 1023], format...).ptr;
        out.append(buffer, end);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_Shortest_ToChars(benchmark::State& state) { AppendToChars(state); }
BENCHMARK(BM_Shortest_ToChars);

void BM_Shortest_Snprintf17g(benchmark::State& state) {
    std::string out;
    std::size_t i = 0;
    for (auto _ : state) {
        out.clear();
        char buffer[32];
        // 17 significant digits are enough to read any double back exactly, but the text is often
        // longer than needed: 0.1 becomes 0.10000000000000001. The longest result has 24
        // characters and fits the buffer.
        const int length = std::snprintf(buffer, sizeof buffer, "%.17g", Values()[i++ & 1023]);
        out.append(buffer, static_cast<std::size_t>(length));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Shortest_Snprintf17g);

void BM_F2_AppendNumber(benchmark::State& state) {
    std::string out;
    std::size_t i = 0;
    for (auto _ : state) {
        out.clear();
        base::AppendNumber(out, Values()[i++ & 1023], "F2");
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_F2_AppendNumber);

void BM_F2_ToChars(benchmark::State& state) { AppendToChars(state, std::chars_format::fixed, 2); }
BENCHMARK(BM_F2_ToChars);

void BM_F2_Snprintf(benchmark::State& state) {
    std::string out;
    std::size_t i = 0;
    for (auto _ : state) {
        out.clear();
        char buffer[64];
        const int length = std::snprintf(buffer, sizeof buffer, "%.2f", Values()[i++ & 1023]);
        out.append(buffer, static_cast<std::size_t>(length));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_F2_Snprintf);

void BM_Composite_AppendFormat(benchmark::State& state) {
    std::string out;
    std::size_t i = 0;
    for (auto _ : state) {
        out.clear();
        const double value = Values()[i++ & 1023];
        // The index has already been advanced when it is printed, so the first text says frame 1.
        // BM_Composite_Snprintf does the same, which keeps the two outputs alike: 3.14159 gives
        // "frame 1: 3.14 ms [ok]".
        base::AppendFormat(out, "frame {0}: {1:F2} ms [{2}]", static_cast<int>(i), value, "ok");
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Composite_AppendFormat);

void BM_Composite_Snprintf(benchmark::State& state) {
    std::string out;
    std::size_t i = 0;
    for (auto _ : state) {
        out.clear();
        const double value = Values()[i++ & 1023];
        char buffer[128];
        const int length =
            std::snprintf(buffer, sizeof buffer, "frame %d: %.2f ms [%s]", static_cast<int>(i), value, "ok");
        out.append(buffer, static_cast<std::size_t>(length));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Composite_Snprintf);

void BM_Parse_ParseNumber(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(base::ParseNumber<double>(Texts()[i++ & 1023]));
}
BENCHMARK(BM_Parse_ParseNumber);

void BM_Parse_FastFloat(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = Texts()[i++ & 1023];
        double value = 0;
        // Works on a pointer range and needs no terminating zero. The returned status is ignored
        // because the texts are known to be numbers.
        fast_float::from_chars(text.data(), text.data() + text.size(), value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_Parse_FastFloat);

void BM_Parse_Strtod(benchmark::State& state) {
    std::size_t i = 0;
    // Unlike fast_float, strtod needs the terminating zero that c_str() provides, and it follows
    // the C locale's decimal point.
    for (auto _ : state) benchmark::DoNotOptimize(std::strtod(Texts()[i++ & 1023].c_str(), nullptr));
}
BENCHMARK(BM_Parse_Strtod);

void BM_RoundTripDate_AppendTo(benchmark::State& state) {
    std::string out;
    std::int64_t ticks = base::DateTime(2024, 5, 1, 12, 30, 0).Ticks();
    for (auto _ : state) {
        out.clear();
        // The ticks are advanced inside the argument, so each pass formats a different moment and
        // never the starting one.
        base::DateTime(ticks += 123'456'789, base::DateTimeKind::Utc).AppendTo(out, "O");
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_RoundTripDate_AppendTo);

void BM_RoundTripDate_Strftime(benchmark::State& state) {
    std::string out;
    // This is 2024-05-01 12:30:00 UTC, the same start as in BM_RoundTripDate_AppendTo. The first
    // text is for 12:30:12, since the step is added before formatting.
    std::time_t seconds = 1'714'566'600;
    for (auto _ : state) {
        out.clear();
        std::tm parts{};
        seconds += 12;
        gmtime_r(&seconds, &parts);
        char buffer[64];
        const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &parts);
        out.append(buffer, length);
        // strftime has no conversion for fractions of a second, so the seven digits and the Z are
        // appended as fixed text, giving for example 2024-05-01T12:30:12.0000000Z.
        out.append(".0000000Z");
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_RoundTripDate_Strftime);

}  // namespace

BENCHMARK_MAIN();
