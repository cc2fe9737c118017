// The vornak executable: the desktop stand-in for the phone build, or a
// headless run of the frame loop for tests and servers without a display.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct Options {
    bool headless = false;
    long frames = -1;  // -1: until the game quits
};

void PrintUsage() {
    std::fputs("usage: vornak [--headless] [--frames N]\n", stderr);
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            options.frames = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || options.frames < 0) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    std::printf("vornak %s\n", VORNAK_VERSION);
    return 0;
}
