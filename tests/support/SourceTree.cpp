/*
 * Turns three path macros set by the build into paths, each constructed on first call and returned
 * by reference until the program ends.
 */
#include "tests/support/SourceTree.h"

namespace engine::testing {

const std::filesystem::path& SourceDir() {
    static const std::filesystem::path path(VORNAK_SOURCE_DIR);
    return path;
}

const std::filesystem::path& TestdataDir() {
    static const std::filesystem::path path(VORNAK_TESTDATA_DIR);
    return path;
}

const std::filesystem::path& BinaryDir() {
    static const std::filesystem::path path(VORNAK_BINARY_DIR);
    return path;
}

}  // namespace engine::testing
