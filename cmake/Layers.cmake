# vornak_build_sources(<list-var>): drops the sources that are not for this
# build. A native back end's sources live in folders named `native/` (taken
# only with VORNAK_NATIVE_NET), the browser's in folders named `browser/`
# (taken only by the browser build); both define the same functions, so
# the choice is made at link time, without a preprocessor branch.
function(vornak_build_sources var)
    set(sources ${${var}})
    if(NOT VORNAK_NATIVE_NET)
        list(FILTER sources EXCLUDE REGEX "/native/")
    endif()
    if(NOT EMSCRIPTEN)
        list(FILTER sources EXCLUDE REGEX "/browser/")
    endif()
    set(${var} ${sources} PARENT_SCOPE)
endfunction()

# vornak_layer(<target> DIR <dir> [EXCLUDE <subdir>...] [DEPS <target>...])
# One library per layer folder, made of every source below it. A folder without
# sources yet becomes an interface library so that later layers can name it.
function(vornak_layer target)
    cmake_parse_arguments(ARG "" "DIR" "EXCLUDE;DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         "${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp")
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${excluded}/")
    endforeach()
    vornak_build_sources(sources)
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
    set_property(GLOBAL APPEND PROPERTY VORNAK_LAYERS ${target})
endfunction()

# vornak_all_layers(<out-var>): every layer target declared so far.
function(vornak_all_layers out)
    get_property(layers GLOBAL PROPERTY VORNAK_LAYERS)
    set(${out} ${layers} PARENT_SCOPE)
endfunction()
