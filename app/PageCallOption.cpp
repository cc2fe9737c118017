/*
 * Recognises one command-line option and turns its value into a page call, reporting whether the
 * argument was its own.
 */
#include "app/PageCallOption.h"

#include <string_view>

namespace vornak::app {

OptionTaken TakePageCallOption(int argc, char** argv, int& i, std::vector<platform::PageCall>& calls) {
    if (std::string_view(argv[i]) != "--page-call") return OptionTaken::NotThisOption;
    if (i + 1 >= argc) return OptionTaken::Malformed;
    // A value that fails to parse has already moved `i`, but nothing is appended.
    auto call = platform::PageCall::Parse(argv[++i]);
    if (!call) return OptionTaken::Malformed;
    calls.push_back(std::move(*call));
    return OptionTaken::Taken;
}

}  // namespace vornak::app
