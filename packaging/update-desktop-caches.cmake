# SPDX-License-Identifier: GPL-3.0-or-later
# Run last by `cmake --install`: an install of one's own into a prefix, with no DESTDIR, brings that
# prefix's caches up to date as Debian's triggers do for a package (and KDE's extra-cmake-modules
# for theirs): the file types' database, without which file managers take a spread file for a
# Speedo font, the menu entries' cache and the icon cache. A staged install (DESTDIR set, as CPack
# and package builds make it) leaves them to the system it goes to. A tool that is not there is
# left out. Needs skelmora_datadir, set by packaging/CMakeLists.txt.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
if(IS_ABSOLUTE "${skelmora_datadir}")
  set(share "${skelmora_datadir}")
else()
  set(share "${CMAKE_INSTALL_PREFIX}/${skelmora_datadir}")
endif()

# Each as Debian's trigger runs it.
set(tools
  "update-mime-database|${share}/mime"
  "update-desktop-database|-q|${share}/applications"
  "gtk-update-icon-cache|--force|--quiet|--ignore-theme-index|${share}/icons/hicolor")
foreach(tool IN LISTS tools)
  string(REPLACE "|" ";" command "${tool}")
  list(GET command 0 name)
  list(POP_BACK command folder)
  list(POP_FRONT command)
  find_program(skelmora_${name} ${name})
  if(NOT skelmora_${name} OR NOT IS_DIRECTORY "${folder}")
    continue()
  endif()
  message(STATUS "Updating: ${folder} (${name})")
  execute_process(COMMAND "${skelmora_${name}}" ${command} "${folder}" RESULT_VARIABLE failed)
  if(failed)
    message(WARNING "${name} ${folder} failed (${failed})")
  endif()
endforeach()
