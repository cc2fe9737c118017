# Project-wide compile options: warnings are errors, and floating point stays
# exactly as written (no contraction into fused multiply-add, no fast-math).
add_compile_options(-Wall -Wextra -Werror -ffp-contract=off)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 reports false positives for coroutine frames and std::variant
    # moves, and (at -O2 and above) for std::string concatenation (GCC bug 105651).
    add_compile_options(-Wno-maybe-uninitialized -Wno-restrict)
endif()

if(VORNAK_SANITIZE)
    # -g1: line tables are all a sanitizer report needs; full debug info made
    # this build 6 GB, enough to fill a CI machine's disk (the debug preset
    # keeps it for the debugger). g++'s "undefined" leaves out
    # float-cast-overflow (a floating value out of an integer's range), which
    # outside data reaches: it is named on its own.
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined,float-cast-overflow -g1)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

if(VORNAK_LIBFUZZER)
    # Every library gets coverage and the sanitizers, so the fuzzer sees inside
    # the code under test and catches its faults; only the fuzz targets link
    # libFuzzer's driver (fuzz/CMakeLists.txt). Without the function-type
    # check: clang 14 cannot build a coroutine with it and coverage together.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                        -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# The tsan preset sets VORNAK_TSAN (not together with VORNAK_SANITIZE).
if(VORNAK_TSAN)
    # -Wno-tsan: g++ warns that ThreadSanitizer does not model the fences
    # inside Boost.Asio's headers; the warning is about the tool, not our code.
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
    add_link_options(-fsanitize=thread)
endif()
