# Every compile goes through scripts/compiler-launcher (ccache when usable).
# Paths under the source tree are written relative to it into debug info and
# macros, so that the compiler's output does not depend on where the clone
# sits and a second clone reuses the first one's cache.
option(VORNAK_COMPILER_CACHE "Compile through scripts/compiler-launcher (ccache)" ON)
if(VORNAK_COMPILER_CACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_C_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/scripts/compiler-launcher)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/scripts/compiler-launcher)
endif()
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
