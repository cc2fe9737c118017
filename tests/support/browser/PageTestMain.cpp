// The test page's main: GoogleTest with the filter its address names
// (gtest_filter=...), the output on the page's console, and the outcome in
// its title ("vornak page tests passed" or "... failed") for the driver,
// tests/web/page_tests.py.

#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/browser/ControlChannel.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    const std::string filter = engine::testing::PageParameter("gtest_filter");
    if (!filter.empty()) arguments.push_back("--gtest_filter=" + filter);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    int count = static_cast<int>(pointers.size());
    ::testing::InitGoogleTest(&count, pointers.data());
    const int failed = RUN_ALL_TESTS();
    // clang-format off
    EM_ASM({ document.title = UTF8ToString($0); }, failed == 0 ? "vornak page tests passed" : "vornak page tests failed");
    // clang-format on
    return failed;
}
