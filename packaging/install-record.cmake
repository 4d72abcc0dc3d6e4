# SPDX-License-Identifier: GPL-3.0-or-later
# Run first and last by `cmake --install` into a prefix of one's own (no DESTDIR): first it notes
# which of the folders and caches the install may make are not there yet, last it writes what the
# install put down and made into the prefix's share/skelmora/install-record, which
# scripts/uninstall.sh reads to leave the prefix as it was. A staged install leaves that to the
# package's own tools. Needs skelmora_record_step (before or after), skelmora_datadir,
# skelmora_gamesdir, skelmora_folders and skelmora_manifest, set by packaging/CMakeLists.txt.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
# Every path absolute and plain (no "." or ".." in it), as the uninstall reads the prefix it is
# given; a relative --prefix is taken from where CMake runs, as CMake takes it, and symbolic links
# stay as they are given.
set(prefix "${CMAKE_INSTALL_PREFIX}")
if(NOT IS_ABSOLUTE "${prefix}")
  execute_process(COMMAND pwd -P OUTPUT_VARIABLE here OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  set(prefix "${here}/${prefix}")
endif()
cmake_path(NORMAL_PATH prefix)
foreach(name IN ITEMS datadir gamesdir)
  if(IS_ABSOLUTE "${skelmora_${name}}")
    set(${name} "${skelmora_${name}}")
  else()
    set(${name} "${prefix}/${skelmora_${name}}")
  endif()
  cmake_path(NORMAL_PATH ${name})
endforeach()
set(record "${datadir}/skelmora/install-record")

if(skelmora_record_step STREQUAL "before")
  # The build folder's install manifest is written anew at the end of every install; one left by
  # another user (`sudo cmake --install` before an install of one's own) cannot be written over,
  # but can be removed from a build folder of one's own.
  execute_process(COMMAND test -e "${skelmora_manifest}" -a ! -w "${skelmora_manifest}"
    RESULT_VARIABLE other_users)
  if(other_users EQUAL 0)
    file(REMOVE "${skelmora_manifest}")
  endif()

  # 4.0 went out under the id io.github.skelmora.Skelmora: its entry, metadata, type and icons go,
  # so that the menu does not show the program twice. A package's are dpkg's to replace.
  file(GLOB old_files LIST_DIRECTORIES false
    "${datadir}/applications/io.github.skelmora.Skelmora.desktop"
    "${datadir}/metainfo/io.github.skelmora.Skelmora.metainfo.xml"
    "${datadir}/mime/packages/io.github.skelmora.Skelmora.xml"
    "${datadir}/icons/hicolor/*/apps/io.github.skelmora.Skelmora.*")
  foreach(old_file IN LISTS old_files)
    message(STATUS "Removing 4.0's: ${old_file}")
    file(REMOVE "${old_file}")
  endforeach()

  # Every folder on the way to an installed file, the prefix and those above it included, and what
  # the caches' tools write (update-mime-database's database, which it builds in full even for
  # one type).
  set(candidates "${gamesdir}")
  foreach(folder IN LISTS skelmora_folders)
    list(APPEND candidates "${prefix}/${folder}")
  endforeach()
  set(folders ${candidates})
  foreach(folder IN LISTS folders)
    while(NOT folder STREQUAL "/" AND NOT folder STREQUAL "")
      list(APPEND candidates "${folder}")
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
  endforeach()
  foreach(generated IN ITEMS XMLnamespaces aliases generic-icons globs globs2 icons magic
                             mime.cache subclasses treemagic types version application
                             application/x-rune-spread.xml)
    list(APPEND candidates "${datadir}/mime/${generated}")
  endforeach()
  list(APPEND candidates "${datadir}/applications/mimeinfo.cache"
    "${datadir}/icons/hicolor/icon-theme.cache" "${datadir}/skelmora")
  list(REMOVE_DUPLICATES candidates)
  set(skelmora_absent)
  foreach(candidate IN LISTS candidates)
    if(NOT EXISTS "${candidate}")
      list(APPEND skelmora_absent "${candidate}")
    endif()
  endforeach()
  return()
endif()

# After: an earlier install's record is kept in this one, so that what the first install made is
# still taken away by the uninstall that follows a second.
set(files ${CMAKE_INSTALL_MANIFEST_FILES} "${record}")
set(made)
if(EXISTS "${record}")
  file(STRINGS "${record}" lines ENCODING UTF-8)
  foreach(line IN LISTS lines)
    if(line MATCHES "^file (.+)$")
      list(APPEND files "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^made (.+)$")
      list(APPEND made "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()
file(MAKE_DIRECTORY "${datadir}/skelmora")
foreach(candidate IN LISTS skelmora_absent)
  if(EXISTS "${candidate}")
    list(APPEND made "${candidate}")
  endif()
endforeach()
# The manifest's paths as CMake made them absolute, with the prefix's "." and "..".
foreach(list IN ITEMS files made)
  set(plain)
  foreach(path IN LISTS ${list})
    cmake_path(NORMAL_PATH path)
    list(APPEND plain "${path}")
  endforeach()
  list(REMOVE_DUPLICATES plain)
  set(${list} ${plain})
endforeach()
set(content "# What Skelmora's install put into this prefix: scripts/uninstall.sh takes it away.\n")
foreach(path IN LISTS files)
  string(APPEND content "file ${path}\n")
endforeach()
foreach(path IN LISTS made)
  string(APPEND content "made ${path}\n")
endforeach()
file(WRITE "${record}" "${content}")
file(CHMOD "${record}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
