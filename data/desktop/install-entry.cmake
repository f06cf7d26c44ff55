# Installs the desktop entry with its Exec line set to the installed
# executable's full path. Run by `cmake --install` and cpack, which set
# BROLM_DESKTOP_ENTRY (the source file), BROLM_DESKTOP_EXEC and
# BROLM_DESKTOP_DIR (both under the install prefix) just before.
file(READ ${BROLM_DESKTOP_ENTRY} entry)
string(REGEX REPLACE "(^|\n)Exec=brolm(\n|$)" "\\1Exec=${CMAKE_INSTALL_PREFIX}/${BROLM_DESKTOP_EXEC}\\2"
       installed "${entry}")
if(installed STREQUAL entry)
  message(FATAL_ERROR "${BROLM_DESKTOP_ENTRY} has no line Exec=brolm")
endif()
get_filename_component(name ${BROLM_DESKTOP_ENTRY} NAME)
set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${BROLM_DESKTOP_DIR}")
message(STATUS "Installing: ${folder}/${name}")
file(MAKE_DIRECTORY ${folder})
file(WRITE ${folder}/${name} "${installed}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES ${folder}/${name})
