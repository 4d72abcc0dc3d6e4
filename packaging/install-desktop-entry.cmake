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

# Exec is a command line: the program's path is one argument, and a path with a space or another
# of the characters the desktop entry format reserves ("My Apps") is written in double quotes,
# with ", `, $ and \ escaped by a backslash within them; a % stands for itself written twice.
# TryExec, which hides the entry once the program is gone, is a plain string.
set(exec "${program}")
string(REGEX MATCH "[] \t\n\"'\\><~|&;$*?#()`[]" reserved "${exec}")
if(NOT reserved STREQUAL "")
  foreach(character IN ITEMS "\\" "\"" "`" "$")
    string(REPLACE "${character}" "\\${character}" exec "${exec}")
  endforeach()
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
# Both are strings of the key file, in which a backslash, a tab and a line break are escaped.
set(try_exec "${program}")
foreach(value IN ITEMS exec try_exec)
  string(REPLACE "\\" "\\\\" ${value} "${${value}}")
  string(REPLACE "\t" "\\t" ${value} "${${value}}")
  string(REPLACE "\n" "\\n" ${value} "${${value}}")
  string(REPLACE "\r" "\\r" ${value} "${${value}}")
endforeach()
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
