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
