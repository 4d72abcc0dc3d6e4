# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the menu entry with Exec= naming the program by the full path it is installed to:
# /usr/games is on the PATH of a Debian session, but a prefix such as ~/.local has its games
# folder on no one's. Run by `cmake --install` and CPack, after packaging/CMakeLists.txt has set
# skelmora_desktop_entry, skelmora_gamesdir and skelmora_applications.
if(IS_ABSOLUTE "${skelmora_gamesdir}")
  set(program "${skelmora_gamesdir}/skelmora")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${skelmora_gamesdir}/skelmora")
endif()
file(READ "${skelmora_desktop_entry}" entry)
string(CONFIGURE "${entry}" entry @ONLY)

# file(INSTALL) brings DESTDIR, the permissions, the folders and the install manifest; it copies
# from a file of its own, outside the build tree, which `sudo cmake --install` would leave to
# root.
get_filename_component(name "${skelmora_desktop_entry}" NAME_WLE)
string(RANDOM LENGTH 12 token)
set(temporary "$ENV{TMPDIR}")
if(temporary STREQUAL "")
  set(temporary /tmp)
endif()
set(staging "${temporary}/skelmora-desktop-entry-${token}")
file(WRITE "${staging}/${name}" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${skelmora_applications}" TYPE FILE
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  FILES "${staging}/${name}")
file(REMOVE_RECURSE "${staging}")
