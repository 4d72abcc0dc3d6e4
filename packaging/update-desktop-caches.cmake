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

# Each as Debian's trigger runs it, on the folder given last; the folder stands apart from the
# tool's options, so that any character of the prefix (a space, a |) stays in it.
function(update_cache name folder)
  find_program(skelmora_${name} ${name})
  if(NOT skelmora_${name} OR NOT IS_DIRECTORY "${folder}")
    return()
  endif()
  message(STATUS "Updating: ${folder} (${name})")
  execute_process(COMMAND "${skelmora_${name}}" ${ARGN} "${folder}" RESULT_VARIABLE failed)
  if(failed)
    message(WARNING "${name} ${folder} failed (${failed})")
  endif()
endfunction()
update_cache(update-mime-database "${share}/mime")
update_cache(update-desktop-database "${share}/applications" -q)
update_cache(gtk-update-icon-cache "${share}/icons/hicolor" --force --quiet --ignore-theme-index)
