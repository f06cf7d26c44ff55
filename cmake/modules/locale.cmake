# The locale catalogue and the language table, compiled into the executable.
#
# data/locale.xml is kept in UTF-8 for people to edit; the game embeds it as
# "example_01.xml" in UTF-16 big-endian with a byte-order mark. The conversion
# runs this same file in script mode (cmake -P), which checks that the source
# is well-formed UTF-8 (iconv refuses anything else) and rewrites the XML
# declaration to name the new encoding.

if(CMAKE_SCRIPT_MODE_FILE)
  # Script mode: LOCALE_IN (UTF-8 XML) -> LOCALE_OUT (UTF-16BE with BOM).
  find_program(ICONV iconv REQUIRED)
  file(READ ${LOCALE_IN} text)
  string(REGEX REPLACE "encoding=\"[Uu][Tt][Ff]-8\"" "encoding=\"UTF-16\"" text "${text}")
  # U+FEFF at the start becomes the byte-order mark FE FF.
  string(ASCII 239 187 191 bom)
  # A parallel build may run this conversion twice at once (the file is a
  # dependency of more than one target), so each run writes its own
  # temporary files and only the final rename touches the shared name.
  string(RANDOM LENGTH 12 run)
  set(utf8 ${LOCALE_OUT}.${run}.utf8)
  set(tmp ${LOCALE_OUT}.${run}.tmp)
  file(WRITE ${utf8} "${bom}${text}")
  execute_process(COMMAND ${ICONV} -f UTF-8 -t UTF-16BE ${utf8}
                  OUTPUT_FILE ${tmp} RESULT_VARIABLE rc ERROR_VARIABLE err)
  file(REMOVE ${utf8})
  if(NOT rc EQUAL 0)
    file(REMOVE ${tmp})
    message(FATAL_ERROR "${LOCALE_IN} is not valid UTF-8: ${err}")
  endif()
  file(RENAME ${tmp} ${LOCALE_OUT})
  return()
endif()

set(BROLM_LOCALE_OUT ${CMAKE_BINARY_DIR}/generated/example_01.xml)
add_custom_command(
  OUTPUT ${BROLM_LOCALE_OUT}
  COMMAND ${CMAKE_COMMAND} -DLOCALE_IN=${CMAKE_SOURCE_DIR}/data/locale.xml
          -DLOCALE_OUT=${BROLM_LOCALE_OUT} -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/locale.xml ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Converting the locale file to UTF-16")
add_custom_target(locale_file DEPENDS ${BROLM_LOCALE_OUT})
add_dependencies(game_assets locale_file)

brolm_embed(example_01.xml ${BROLM_LOCALE_OUT})
brolm_embed(languages.xml ${CMAKE_SOURCE_DIR}/data/languages.xml)

# The developer scene that shows both fonts with English and Spanish texts.
brolm_scenes(RegisterTextScenes)
