# Lua 5.1 and the Lua modules that the engine's script states open.
#
# Lua is the C++ build of Lua 5.1 (liblua5.1-c++): a Lua error then unwinds C++
# frames with their destructors instead of jumping over them. LuaSocket, its MIME
# part, LuaFileSystem and lua-cjson are linked from their static archives, so the
# process holds exactly one Lua runtime (the shared module libraries are built
# against the C runtime liblua5.1.so).
#
# Provides:
#   yox::lua          Lua 5.1 (headers and library)
#   yox::lua_modules  LuaSocket core, MIME core, LuaFileSystem, lua-cjson
#   yox::tolua        the tolua++ runtime (header tolua++.h, static library)
#   YOX_LUA_MODULE_DIR  folder of the Lua halves of LuaSocket (socket.lua, mime.lua, ltn12.lua)
#   YOX_TOLUA_EXECUTABLE  the binding generator tolua++5.1

include_guard(GLOBAL)
find_package(PkgConfig REQUIRED)

pkg_check_modules(YOX_LUA51 REQUIRED IMPORTED_TARGET GLOBAL lua5.1-c++)
add_library(yox::lua ALIAS PkgConfig::YOX_LUA51)

# Lua source modules live under INSTALL_LMOD (/usr/share/lua/5.1 on Debian).
pkg_get_variable(YOX_LUA_MODULE_DIR lua5.1 INSTALL_LMOD)
if(NOT YOX_LUA_MODULE_DIR)
    set(YOX_LUA_MODULE_DIR /usr/share/lua/5.1)
endif()
if(NOT EXISTS ${YOX_LUA_MODULE_DIR}/socket.lua)
    message(WARNING "socket.lua not found in ${YOX_LUA_MODULE_DIR} (package lua-socket)")
endif()

# Each module: pkg-config name -> static archive lib<name>.a in its library folder.
add_library(yox_lua_modules INTERFACE)
foreach(module lua5.1-socket lua5.1-mime lua5.1-filesystem lua5.1-cjson)
    string(MAKE_C_IDENTIFIER ${module} var)
    pkg_check_modules(YOX_${var} REQUIRED ${module})
    find_library(YOX_${var}_ARCHIVE NAMES lib${module}.a
                 HINTS ${YOX_${var}_LIBRARY_DIRS} /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}
                 REQUIRED)
    target_include_directories(yox_lua_modules INTERFACE ${YOX_${var}_INCLUDE_DIRS})
    target_link_libraries(yox_lua_modules INTERFACE ${YOX_${var}_ARCHIVE})
endforeach()
target_link_libraries(yox_lua_modules INTERFACE yox::lua)
add_library(yox::lua_modules ALIAS yox_lua_modules)

# tolua++ (libtolua++5.1-dev): generator, header and static runtime.
find_program(YOX_TOLUA_EXECUTABLE NAMES tolua++5.1 REQUIRED)
find_path(YOX_TOLUA_INCLUDE_DIR tolua++.h REQUIRED)
find_library(YOX_TOLUA_LIBRARY NAMES libtolua++5.1.a tolua++5.1 REQUIRED)
add_library(yox_tolua INTERFACE)
target_include_directories(yox_tolua INTERFACE ${YOX_TOLUA_INCLUDE_DIR})
target_link_libraries(yox_tolua INTERFACE ${YOX_TOLUA_LIBRARY} yox::lua)
add_library(yox::tolua ALIAS yox_tolua)
