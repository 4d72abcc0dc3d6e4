# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on each .deb it has made (CPACK_POST_BUILD_SCRIPTS): the archive's own three
# members (debian-binary, control.tar.*, data.tar.*) to rw-r--r--, as dpkg-deb writes them.
# CMake 3.25 gives them the permissions of its working files, which the umask decides, and a
# package built under 002 came out with other bytes. Each member's ar header is 60 bytes of text:
# name (16), time (12), owner (6), group (6), mode in octal (8), size (10) and "`\n"; a member's
# data is padded to an even length.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${deb}" size)
  file(READ "${deb}" magic LIMIT 8)
  if(NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${deb} is no ar archive")
  endif()
  set(mode "${CPACK_TOPLEVEL_DIRECTORY}/deb-member-mode")
  file(WRITE "${mode}" "100644  ")
  set(header 8)
  while(header LESS size)
    file(READ "${deb}" fields OFFSET ${header} LIMIT 60)
    string(SUBSTRING "${fields}" 48 10 length)
    string(SUBSTRING "${fields}" 58 2 end)
    string(STRIP "${length}" length)
    if(NOT end STREQUAL "`\n" OR NOT length MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${deb}: no ar member header at byte ${header}")
    endif()
    math(EXPR at "${header} + 40")
    execute_process(COMMAND dd "of=${deb}" bs=1 seek=${at} count=8 conv=notrunc status=none
      INPUT_FILE "${mode}" COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR header "${header} + 60 + ${length} + ${length} % 2")
  endwhile()
  file(REMOVE "${mode}")
endforeach()
