# Every package here is installed by scripts/setup.
find_package(PkgConfig REQUIRED)
find_package(OpenSSL REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(dragonbox 1.1 REQUIRED CONFIG)
find_package(FastFloat 3.9 REQUIRED CONFIG)
find_package(Threads REQUIRED)

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(CURL REQUIRED)
find_package(Boost 1.74 REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

set(VORNAK_ENGINE_LIBS
    SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer
    box2d::box2d CURL::libcurl Boost::headers OpenSSL::SSL PkgConfig::IMGUI Threads::Threads)

find_package(GTest REQUIRED)
include(GoogleTest)
if(VORNAK_BENCHMARKS)
    find_package(benchmark REQUIRED)
    find_package(absl REQUIRED)
    find_package(msgpack REQUIRED CONFIG PATHS /usr/lib/x86_64-linux-gnu/cmake/msgpackc-cxx)
endif()
