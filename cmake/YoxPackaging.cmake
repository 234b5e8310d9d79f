# Installation layout and the Debian package (cpack -G DEB).
#
# Programs go to bin/; their data folders go to share/orvotool/<folder>/, where the
# programs look when the folder is not beside the executable (services/YOXDataDir.h).
# A program's CMakeLists installs itself; a program with data folders adds
#   install(DIRECTORY <folder> DESTINATION ${YOX_INSTALL_DATADIR})

include_guard(GLOBAL)
include(GNUInstallDirs)
set(YOX_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/orvotool)

set(CPACK_PACKAGE_NAME orvotool)
set(CPACK_PACKAGE_VENDOR "OrvoTool")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "OrvoTool editor and YOXEngine player for Lua-driven 2D game interfaces")
set(CPACK_PACKAGE_CONTACT "OrvoTool developers <orvotool@localhost>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The runtime libraries the programs link are found by dpkg-shlibdeps; the Lua halves of
# LuaSocket (socket.lua, mime.lua, ltn12.lua) are read at run time from the system's
# Lua module folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "lua-socket")
include(CPack)
