# The browser build (emscripten): exceptions on, memory that grows, the
# libraries from the prefix that scripts/setup-web builds, and test programs
# run under node on the host's own files.
if(NOT VORNAK_WEB_PREFIX)
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/setup-web --print-prefix
                    OUTPUT_VARIABLE VORNAK_WEB_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
if(NOT EXISTS ${VORNAK_WEB_PREFIX}/.complete)
    message(FATAL_ERROR "The browser build's libraries are not in ${VORNAK_WEB_PREFIX}: run scripts/setup-web")
endif()
message(STATUS "Browser libraries: ${VORNAK_WEB_PREFIX}")
# A new prefix (a changed recipe) voids what was found in the old one.
if(VORNAK_WEB_PREFIX_FOUND AND NOT VORNAK_WEB_PREFIX_FOUND STREQUAL VORNAK_WEB_PREFIX)
    get_cmake_property(cached CACHE_VARIABLES)
    foreach(entry IN LISTS cached)
        get_property(value CACHE ${entry} PROPERTY VALUE)
        string(FIND "${value}" "${VORNAK_WEB_PREFIX_FOUND}" at)
        if(NOT at EQUAL -1)
            unset(${entry} CACHE)
        endif()
    endforeach()
endif()
set(VORNAK_WEB_PREFIX_FOUND ${VORNAK_WEB_PREFIX} CACHE INTERNAL "The prefix the cached library paths are in")
# Ahead of the sysroot, whose SDL2 configuration would mean the port.
list(PREPEND CMAKE_FIND_ROOT_PATH ${VORNAK_WEB_PREFIX})
set(PKG_CONFIG_USE_CMAKE_PREFIX_PATH OFF)
set(ENV{PKG_CONFIG_LIBDIR} ${VORNAK_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# libc++ 13 has only <experimental/coroutine>, which clang 14 calls deprecated.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
# SDL's audio calls two runtime functions that the linker keeps only when named;
# the list goes through a file because of its quotes and dollar signs.
file(WRITE ${CMAKE_BINARY_DIR}/web-link-functions.rsp
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]")
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 "SHELL:@${CMAKE_BINARY_DIR}/web-link-functions.rsp")

# The optimised links run emscripten's JavaScript optimiser, which needs acorn
# from Debian's shared node modules.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Node 20 would fetch the .wasm file instead of reading it.
find_program(VORNAK_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VORNAK_NODE} --no-experimental-fetch)

# vornak_node_program(<target>): a program run under node, as the tests and
# the headless start are: the host's files in place, its exit code kept.
# Linked at -O1 (the last -O on the link line wins): its objects are compiled
# as the page's, but the link skips the post-link wasm and JavaScript
# optimisers, which take most of a minute a program for a few seconds of run.
function(vornak_node_program target)
    target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -O1)
endfunction()

# vornak_header_library(<imported target> <folder under the prefix's include>)
function(vornak_header_library target folder)
    if(NOT EXISTS ${VORNAK_WEB_PREFIX}/include/${folder})
        message(FATAL_ERROR "${folder} is not staged in ${VORNAK_WEB_PREFIX}/include: run scripts/setup-web")
    endif()
    add_library(${target} INTERFACE IMPORTED)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${VORNAK_WEB_PREFIX}/include)
endfunction()
