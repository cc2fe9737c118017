# Every package here is installed by scripts/setup (native) or built by
# scripts/setup-web into the browser build's prefix.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)

if(EMSCRIPTEN)
    # Header-only libraries are staged in the prefix by name.
    vornak_header_library(nlohmann_json::nlohmann_json nlohmann)
    vornak_header_library(dragonbox::dragonbox dragonbox)
    vornak_header_library(FastFloat::fast_float fast_float)
    vornak_header_library(Boost::headers boost)
    add_library(OpenSSL::Crypto STATIC IMPORTED)
    set_target_properties(OpenSSL::Crypto PROPERTIES
        IMPORTED_LOCATION ${VORNAK_WEB_PREFIX}/lib/libcrypto.a
        INTERFACE_INCLUDE_DIRECTORIES ${VORNAK_WEB_PREFIX}/include)
else()
    find_package(OpenSSL REQUIRED)
    find_package(nlohmann_json 3.11 REQUIRED)
    find_package(dragonbox 1.1 REQUIRED CONFIG)
    find_package(FastFloat 3.9 REQUIRED CONFIG)
    find_package(Boost 1.74 REQUIRED)
endif()
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
# The browser's builds are static only, and their targets say so in their names.
foreach(sdl IN ITEMS SDL2 SDL2_ttf SDL2_image SDL2_mixer)
    if(NOT TARGET ${sdl}::${sdl} AND TARGET ${sdl}::${sdl}-static)
        add_library(${sdl}::${sdl} ALIAS ${sdl}::${sdl}-static)
    endif()
endforeach()

set(VORNAK_ENGINE_LIBS
    SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer
    box2d::box2d Boost::headers)

# Dear ImGui with its SDL2 platform and SDL renderer back ends, as one target.
if(EMSCRIPTEN)
    # Built from Debian's source into the prefix by scripts/setup-web.
    add_library(imgui_sdl_backends STATIC IMPORTED)
    set_target_properties(imgui_sdl_backends PROPERTIES
        IMPORTED_LOCATION ${VORNAK_WEB_PREFIX}/lib/libimgui.a
        INTERFACE_INCLUDE_DIRECTORIES ${VORNAK_WEB_PREFIX}/include/imgui
        INTERFACE_LINK_LIBRARIES SDL2::SDL2)
else()
    pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
    # libimgui-dev ships only the library; its SDL2 platform and SDL renderer
    # back ends come as sources with its examples and are compiled here as they
    # stand (their own code: no project warnings).
    set(IMGUI_BACKENDS /usr/share/doc/libimgui-dev/examples/backends)
    add_library(imgui_sdl_backends STATIC ${IMGUI_BACKENDS}/imgui_impl_sdl.cpp
                ${IMGUI_BACKENDS}/imgui_impl_sdlrenderer.cpp)
    target_compile_options(imgui_sdl_backends PRIVATE -w)
    target_include_directories(imgui_sdl_backends SYSTEM PUBLIC /usr/include/imgui/backends)
    target_link_libraries(imgui_sdl_backends PUBLIC PkgConfig::IMGUI SDL2::SDL2)
endif()
list(APPEND VORNAK_ENGINE_LIBS imgui_sdl_backends)

# Native-only libraries. Threads: the page runs one thread. The network back
# ends (libcurl, Boost.Beast over sockets with OpenSSL's TLS, cpp-httplib):
# their sources sit in `native/` folders, taken only with VORNAK_NATIVE_NET
# (see cmake/Layers.cmake and engine/README.md).
set(VORNAK_NATIVE_LIBS)
if(NOT EMSCRIPTEN)
    find_package(Threads REQUIRED)
    list(APPEND VORNAK_NATIVE_LIBS Threads::Threads)
endif()
if(VORNAK_NATIVE_NET)
    if(EMSCRIPTEN)
        message(FATAL_ERROR "VORNAK_NATIVE_NET needs the system's network libraries, which the browser build has not")
    endif()
    find_package(CURL REQUIRED)
    pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
    list(APPEND VORNAK_NATIVE_LIBS CURL::libcurl OpenSSL::SSL PkgConfig::HTTPLIB)
endif()

find_package(GTest REQUIRED)
include(GoogleTest)
if(VORNAK_BENCHMARKS)
    find_package(benchmark REQUIRED)
    find_package(absl REQUIRED)
    find_package(msgpack REQUIRED CONFIG PATHS /usr/lib/x86_64-linux-gnu/cmake/msgpackc-cxx)
endif()
