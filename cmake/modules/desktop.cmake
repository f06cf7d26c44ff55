# Screenshots of the game for its AppStream metadata and the README, taken by
# the scripted mode (data/desktop/screenshots.script, in English) into the
# build folder's screenshots/; nothing rendered is committed. A release
# publishes them at the addresses that data/desktop/*.metainfo.xml names.
set(BROLM_SCREENSHOT_DIR ${CMAKE_BINARY_DIR}/screenshots)
set(_screenshot_script ${CMAKE_SOURCE_DIR}/data/desktop/screenshots.script)
file(STRINGS ${_screenshot_script} _shot_lines REGEX "^shot ")
set(_screenshots "")
foreach(_line ${_shot_lines})
  string(REGEX REPLACE "^shot +([^ ]+).*" "\\1" _name "${_line}")
  list(APPEND _screenshots ${BROLM_SCREENSHOT_DIR}/${_name}.png)
endforeach()
add_custom_command(
  OUTPUT ${_screenshots}
  COMMAND ${CMAKE_COMMAND} -E env
          LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0
          ${CMAKE_SOURCE_DIR}/data/desktop/take-screenshots.sh $<TARGET_FILE:brolm>
          ${BROLM_GAME_DIR} ${_screenshot_script} ${BROLM_SCREENSHOT_DIR}
  DEPENDS brolm game_assets ${_screenshot_script}
          ${CMAKE_SOURCE_DIR}/data/desktop/take-screenshots.sh
  COMMENT "Taking the screenshots of the AppStream metadata"
  VERBATIM)
add_custom_target(screenshots ALL DEPENDS ${_screenshots})
