# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged install before it makes the .deb (CPACK_PRE_BUILD_SCRIPTS): every
# folder to rwxr-xr-x, as Debian's tools leave them. CMake 3.25 makes the folders of an install
# with mkdir() under the umask, so that under 077 they came out rwx------ in the package.
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(folders "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
    list(APPEND folders "${entry}")
  endif()
endforeach()
file(CHMOD ${folders} DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
