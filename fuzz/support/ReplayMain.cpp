// Stand-in driver for libFuzzer targets in normal builds: feeds every file of
// the given corpus folders, then a bounded number of pseudo-random inputs
// derived from the corpus, to LLVMFuzzerTestOneInput. Deterministic: the same
// seed gives the same inputs, so a failure replays.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Binary mode keeps the bytes as stored. A file that can't be opened gives an empty vector, which
// then runs as an empty input.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Run(const std::vector<uint8_t>& input) {
    // A copy of exactly the input's size, so out-of-bounds reads trip the sanitizer.
    std::vector<uint8_t> exact(input);
    // An empty input is passed as a null pointer with size 0, so a target must check the size
    // before it touches the data.
    LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
}

// Applies one to eight edits, each to the result of the one before, and leaves the seed untouched.
// maxLen only stops insertions: a corpus file that is already longer is not cut down to it.
std::vector<uint8_t> Mutate(const std::vector<uint8_t>& seed, std::mt19937_64& rng, size_t maxLen) {
    std::vector<uint8_t> out = seed;
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < edits; ++i) {
        const auto pos = [&](size_t bound) { return bound == 0 ? 0 : rng() % bound; };
        switch (rng() % 6) {
            case 0:  // flip a bit
                if (!out.empty()) out[pos(out.size())] ^= static_cast<uint8_t>(1u << (rng() % 8));
                break;
            case 1:  // random byte
                if (!out.empty()) out[pos(out.size())] = static_cast<uint8_t>(rng());
                break;
            case 2:  // insert a byte
                // The bound is size + 1 so that the new byte may also go at the very end. This is
                // the only edit that can grow an input, and so the only one that changes an empty
                // one.
                if (out.size() < maxLen)
                    out.insert(out.begin() + static_cast<std::ptrdiff_t>(pos(out.size() + 1)),
                               static_cast<uint8_t>(rng()));
                break;
            case 3:  // erase a byte
                if (!out.empty()) out.erase(out.begin() + static_cast<std::ptrdiff_t>(pos(out.size())));
                break;
            case 4:  // truncate
                // The new length lies between 0 and the current size, so this may empty the input
                // or leave it whole, but never pads it.
                out.resize(pos(out.size() + 1));
                break;
            default:  // interesting boundary values
                if (!out.empty()) {
                    static constexpr uint8_t kValues[] = {0x00, 0x01, 0x7f, 0x80, 0xfe, 0xff};
                    out[pos(out.size())] = kValues[rng() % std::size(kValues)];
                }
                break;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    long randomRuns = 10000;
    size_t maxLen = 4096;
    uint64_t seed = 20261227;
    std::vector<std::vector<uint8_t>> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--random-runs=")) {
            // The offset is the length of the option's prefix, 14 characters here, and must change
            // with its text. A value that isn't a number parses as 0, which turns the random runs
            // off.
            randomRuns = std::strtol(argv[i] + 14, nullptr, 10);
        } else if (arg.starts_with("--max-len=")) {
            maxLen = std::strtoul(argv[i] + 10, nullptr, 10);
        } else if (arg.starts_with("--seed=")) {
            seed = std::strtoull(argv[i] + 7, nullptr, 10);
        } else if (std::filesystem::is_directory(argv[i])) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
                if (entry.is_regular_file()) files.push_back(entry.path());
            // Directory order is unspecified, and mutation picks its seeds by index. Without the
            // sort, the same seed could give different inputs on another machine.
            std::sort(files.begin(), files.end());
            for (const auto& file : files) corpus.push_back(ReadFile(file));
        } else if (std::filesystem::is_regular_file(argv[i])) {
            corpus.push_back(ReadFile(argv[i]));
        } else {
            std::fprintf(stderr, "no such corpus: %s\n", argv[i]);
            // An unknown path stops the run before any input is fed, since the corpus is replayed
            // only after all arguments are parsed.
            return 2;
        }
    }
    for (const auto& input : corpus) Run(input);
    // Mutation takes an index modulo the corpus size, so there must be at least one entry, even if
    // it is empty.
    if (corpus.empty()) corpus.emplace_back();

    std::mt19937_64 rng(seed);
    for (long i = 0; i < randomRuns; ++i) {
        std::vector<uint8_t> input;
        if (rng() % 4 == 0) {  // fresh random bytes
            // Fresh inputs are at most 256 bytes long, or maxLen if that is smaller: a maxLen of
            // 100 gives lengths 0 to 100. The + 1 makes the upper length reachable and keeps the
            // modulus from being zero when maxLen is 0.
            input.resize(rng() % std::min<size_t>(maxLen + 1, 257));
            for (auto& b : input) b = static_cast<uint8_t>(rng());
        } else {
            input = Mutate(corpus[rng() % corpus.size()], rng, maxLen);
        }
        Run(input);
    }
    std::printf("replayed %zu corpus inputs and %ld random inputs\n", corpus.size(), randomRuns);
    return 0;
}
