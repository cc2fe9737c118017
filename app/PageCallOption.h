#pragma once
// The command-line option that stands in for the hosting web page's calls:
// `--page-call Name=Value`, as often as needed, delivered in order.

#include "platform/page/PageCall.h"

#include <vector>

namespace vornak::app {

enum class OptionTaken { NotThisOption, Taken, Malformed };

// Looks at argv[i]; when it is the option, takes it and its value (moving i
// past the value) and appends the call.
OptionTaken TakePageCallOption(int argc, char** argv, int& i, std::vector<platform::PageCall>& calls);

}  // namespace vornak::app
