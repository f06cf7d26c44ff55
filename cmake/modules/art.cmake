# The game's pictures: every SVG source in assets/art is rendered by
# rsvg-convert to the PNG file name the game loads, at the size given in
# assets/art/manifest.txt, straight into the game folder of the build tree.
#
# Targets: `art` (part of the normal build, under game_assets) and
# `contact_sheet` (on request: every picture on one page, for review).

find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install librsvg2-bin (tools/install-deps.sh)")
endif()

set(BROLM_ART_DIR ${CMAKE_SOURCE_DIR}/assets/art)
set(BROLM_ART_MANIFEST ${BROLM_ART_DIR}/manifest.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BROLM_ART_MANIFEST})

# Manifest lines: "<png file> <svg file> <width>x<height>"; '#' starts a comment.
file(STRINGS ${BROLM_ART_MANIFEST} _art_lines)
set(_art_outputs "")
foreach(_line IN LISTS _art_lines)
  string(REGEX REPLACE "#.*$" "" _line "${_line}")
  string(STRIP "${_line}" _line)
  if(_line STREQUAL "")
    continue()
  endif()
  if(NOT _line MATCHES "^([^ \t]+)[ \t]+([^ \t]+)[ \t]+([0-9]+)x([0-9]+)$")
    message(FATAL_ERROR "assets/art/manifest.txt: cannot read line '${_line}'")
  endif()
  set(_png ${CMAKE_MATCH_1})
  set(_svg ${BROLM_ART_DIR}/${CMAKE_MATCH_2})
  set(_w ${CMAKE_MATCH_3})
  set(_h ${CMAKE_MATCH_4})
  if(NOT EXISTS ${_svg})
    message(FATAL_ERROR "assets/art/manifest.txt: ${CMAKE_MATCH_2} does not exist")
  endif()
  add_custom_command(
    OUTPUT ${BROLM_GAME_DIR}/${_png}
    COMMAND ${RSVG_CONVERT} --format=png --width=${_w} --height=${_h}
            --output=${BROLM_GAME_DIR}/${_png} ${_svg}
    DEPENDS ${_svg} ${BROLM_ART_MANIFEST}
    COMMENT "Drawing ${_png}"
    VERBATIM)
  list(APPEND _art_outputs ${BROLM_GAME_DIR}/${_png})
endforeach()

# Desktop icons in the usual hicolor sizes, named after the application id
# as the desktop entry asks for them (the 256 px one is the game
# folder's window icon itself).
set(BROLM_ICON_DIR ${CMAKE_BINARY_DIR}/art/icons)
file(MAKE_DIRECTORY ${BROLM_ICON_DIR})
foreach(_size 32 48 64 128)
  add_custom_command(
    OUTPUT ${BROLM_ICON_DIR}/brolm-${_size}.png
    COMMAND ${RSVG_CONVERT} --format=png --width=${_size} --height=${_size}
            --output=${BROLM_ICON_DIR}/brolm-${_size}.png ${BROLM_ART_DIR}/brolm-icon.svg
    DEPENDS ${BROLM_ART_DIR}/brolm-icon.svg
    COMMENT "Drawing the ${_size} px desktop icon"
    VERBATIM)
  list(APPEND _art_outputs ${BROLM_ICON_DIR}/brolm-${_size}.png)
  install(FILES ${BROLM_ICON_DIR}/brolm-${_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
          RENAME ${BROLM_APP_ID}.png)
endforeach()
install(FILES ${BROLM_GAME_DIR}/brolm-icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME ${BROLM_APP_ID}.png)
install(FILES ${BROLM_ART_DIR}/brolm-icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${BROLM_APP_ID}.svg)

add_custom_target(art DEPENDS ${_art_outputs})
add_dependencies(game_assets art)

# The contact sheet: a small tool writes one SVG page that holds every picture
# (as embedded PNG data, at its real size, with its file name), sample faces
# assembled and tinted the way the game does it, every button label of
# data/locale.xml on its button, and mock-ups of the main screens (menu, play,
# level selection, windows, end of level); rsvg-convert turns the page into
# contact_sheet.png.
add_executable(brolm_contact_sheet EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/art/contact_sheet.cpp)
target_compile_features(brolm_contact_sheet PRIVATE cxx_std_20)
target_link_libraries(brolm_contact_sheet PRIVATE PkgConfig::PNG)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/contact_sheet.svg
  COMMAND brolm_contact_sheet ${BROLM_ART_MANIFEST} ${BROLM_GAME_DIR}
          ${CMAKE_BINARY_DIR}/contact_sheet.svg ${CMAKE_SOURCE_DIR}/data/locale.xml
  DEPENDS brolm_contact_sheet art ${_art_outputs} ${BROLM_ART_MANIFEST}
  COMMENT "Laying out the contact sheet"
  VERBATIM)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/contact_sheet.png
  COMMAND ${RSVG_CONVERT} --format=png --output=${CMAKE_BINARY_DIR}/contact_sheet.png
          ${CMAKE_BINARY_DIR}/contact_sheet.svg
  DEPENDS ${CMAKE_BINARY_DIR}/contact_sheet.svg
  COMMENT "Rendering contact_sheet.png"
  VERBATIM)
add_custom_target(contact_sheet DEPENDS ${CMAKE_BINARY_DIR}/contact_sheet.png)

# The asset tests read the same manifest and look for picture names in the
# game's code; their target is made after the modules, hence the deferred call.
function(_brolm_art_test_definitions)
  if(TARGET test_assets)
    target_compile_definitions(test_assets PRIVATE
      BROLM_ART_MANIFEST="${BROLM_ART_MANIFEST}" BROLM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endif()
endfunction()
cmake_language(DEFER CALL _brolm_art_test_definitions)
