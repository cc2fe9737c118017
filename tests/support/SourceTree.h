#pragma once

// Where the tests and benchmarks find the source tree, the outside corpora and
// the build folder. Only SourceTree.cpp is compiled with these paths, so no
// other compile depends on where the clone sits (the compiler cache is shared
// between clones).

#include <filesystem>

namespace engine::testing {

// The clone's root: assets/, tests/support/ and the rest.
const std::filesystem::path& SourceDir();
// ../shared/testdata beside the clone.
const std::filesystem::path& TestdataDir();
// The preset's build folder (build/<preset>), where tests leave what a reviewer may open.
const std::filesystem::path& BinaryDir();

}  // namespace engine::testing
