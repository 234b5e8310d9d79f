# yox_tolua_bind(<target> <file.pkg> [NAME <package>] [PRELUDE <header>]
#                [DEPENDS <files>...])
#
# Runs tolua++5.1 over a binding description at build time and compiles the
# generated C++ into <target>. The package name (default: the .pkg file's base
# name) gives the open function `int tolua_<package>_open(lua_State*)`; the
# generated header <package>.h beside the source declares it. PRELUDE is a header
# force-included ahead of the generated code (before tolua++.h), where macros such
# as Mtolua_delete can be given their own definitions. DEPENDS lists
# further inputs (headers named by $#include, files pulled in with $pfile), so
# an edit there regenerates the binding.

include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/YoxLua.cmake)

function(yox_tolua_bind target pkg)
    cmake_parse_arguments(ARG "" "NAME;PRELUDE" "DEPENDS" ${ARGN})
    get_filename_component(pkg ${pkg} ABSOLUTE)
    get_filename_component(pkg_dir ${pkg} DIRECTORY)
    if(ARG_NAME)
        set(name ${ARG_NAME})
    else()
        get_filename_component(name ${pkg} NAME_WE)
    endif()

    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/tolua)
    set(out_cpp ${out_dir}/${name}.cpp)
    set(out_h ${out_dir}/${name}.h)
    add_custom_command(
        OUTPUT ${out_cpp} ${out_h}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
        COMMAND ${CMAKE_COMMAND} -E rm -f ${out_cpp} ${out_h}
        # -n: package name; -o: source; -H: header
        COMMAND ${YOX_TOLUA_EXECUTABLE} -n ${name} -o ${out_cpp} -H ${out_h} ${pkg}
        # tolua++ exits with 0 even on a parse error (it then writes nothing):
        # fail the build unless the fresh output defines the open function.
        COMMAND ${CMAKE_COMMAND} -DFILE=${out_cpp} -DNEEDLE=tolua_${name}_open
                -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/YoxToluaCheck.cmake
        WORKING_DIRECTORY ${pkg_dir}
        DEPENDS ${pkg} ${ARG_DEPENDS} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/YoxToluaCheck.cmake
        COMMENT "tolua++: ${name} from ${pkg}"
        VERBATIM)
    target_sources(${target} PRIVATE ${out_cpp})
    if(ARG_PRELUDE)
        get_filename_component(prelude ${ARG_PRELUDE} ABSOLUTE)
        set_property(SOURCE ${out_cpp} TARGET_DIRECTORY ${target} APPEND PROPERTY
                     COMPILE_OPTIONS -include ${prelude})
        set_property(SOURCE ${out_cpp} TARGET_DIRECTORY ${target} APPEND PROPERTY
                     OBJECT_DEPENDS ${prelude})
    endif()
    target_include_directories(${target} PRIVATE ${out_dir})
    target_link_libraries(${target} PUBLIC yox::tolua)
endfunction()
