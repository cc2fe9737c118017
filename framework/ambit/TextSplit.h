#pragma once
// Splitting text at a separator as the runtime's String.Split does: the
// pieces between separators in order, empty ones kept or dropped. The
// pieces view the text given.

#include <string_view>
#include <vector>

namespace Quellix::Ambit {

enum class SplitOptions { None, RemoveEmptyEntries };

std::vector<std::string_view> SplitText(std::string_view text, std::string_view separator,
                                        SplitOptions options = SplitOptions::None);

}  // namespace Quellix::Ambit
