# The language sheet: every screen, window and tutorial step of the game in
# every language of data/locale.xml, photographed by headless runs of the
# real game and laid out side by side, one row per screen and one column per
# language (tools/sheet/language-sheet.sh), on request:
#   cmake --build build-release --target language_sheet
#   build-release/language-sheet/language-sheet-01.png ...
# Each language is also a test: its screens are photographed with
# --check-texts, which fails on any text that runs out of its button, window
# or picture, off the screen or into another text.
set(_sheet_script ${CMAKE_SOURCE_DIR}/tools/sheet/language-sheet.sh)
set(_sheet_env LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0)
add_custom_target(language_sheet
  COMMAND ${CMAKE_COMMAND} -E env ${_sheet_env}
          ${_sheet_script} $<TARGET_FILE:brolm> ${CMAKE_SOURCE_DIR}
          ${CMAKE_BINARY_DIR}/language-sheet
  DEPENDS brolm game_assets
  COMMENT "Photographing every screen in every language"
  VERBATIM)

# The languages of the catalogue, read again whenever it changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/locale.xml)
file(STRINGS ${CMAKE_SOURCE_DIR}/data/locale.xml _trans_lines REGEX "<trans lang=\"[^\"]+\"")
set(_sheet_languages "")
foreach(_line ${_trans_lines})
  string(REGEX REPLACE ".*<trans lang=\"([^\"]+)\".*" "\\1" _lang "${_line}")
  list(APPEND _sheet_languages ${_lang})
endforeach()
list(REMOVE_DUPLICATES _sheet_languages)
# The tests are declared once testing is enabled, after the modules.
function(_brolm_language_sheet_tests)
  foreach(_lang ${_sheet_languages})
    add_test(NAME e2e.texts-${_lang}
             COMMAND ${_sheet_script} $<TARGET_FILE:brolm> ${CMAKE_SOURCE_DIR}
                     ${CMAKE_BINARY_DIR}/e2e/texts --check ${_lang})
    # The highscores window among the screens reads the test server.
    set_tests_properties(e2e.texts-${_lang} PROPERTIES
      FIXTURES_REQUIRED highscore_server RESOURCE_LOCK highscore_server
      ENVIRONMENT "${BROLM_HIGHSCORE_TEST_ENV}")
  endforeach()
endfunction()
cmake_language(DEFER CALL _brolm_language_sheet_tests)
