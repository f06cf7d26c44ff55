# Bitmap fonts: tools/fontbake renders two OFL families packaged by Debian
# into the BMFont files the game reads, with their page pictures.
#
#   ch1.fnt  general text: Quicksand Bold (fonts-quicksand). Rounded terminals
#            give the friendly hand-made look; the bold weight keeps strokes
#            over one pixel wide down to the smallest text scale (0.6). A thin
#            sepia ink outline keeps the white (tintable) text readable on the
#            amber windows and on the paper alike.
#   tex.fnt  numbers beside faces and in the read-outs: Comfortaa Bold
#            (fonts-comfortaa), round with open, distinct figures, made a
#            little heavier still and given a sepia ink outline so that the
#            light numbers read over any background.
# The baked files carry our own face names ("Brolm Text", "Brolm Numbers"):
# they are modified versions, and Comfortaa's name is reserved by its licence.

pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ IMPORTED_TARGET harfbuzz)

add_executable(fontbake tools/fontbake/fontbake.cpp)
target_link_libraries(fontbake PRIVATE PkgConfig::FREETYPE PkgConfig::PNG)
if(HARFBUZZ_FOUND)
  # Kerning of modern fonts lives in their GPOS table, which only a shaper reads.
  target_link_libraries(fontbake PRIVATE PkgConfig::HARFBUZZ)
  target_compile_definitions(fontbake PRIVATE FONTBAKE_HARFBUZZ)
endif()

set(BROLM_FONT_TEXT /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf)
set(BROLM_FONT_NUMBERS /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf)
# A machine without the two font packages still gets working fonts: DejaVu
# Sans Bold, which the project installs anyway, stands in with a warning.
set(BROLM_FONT_FALLBACK /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
foreach(var BROLM_FONT_TEXT BROLM_FONT_NUMBERS)
  if(NOT EXISTS ${${var}})
    if(NOT EXISTS ${BROLM_FONT_FALLBACK})
      message(FATAL_ERROR "Font ${${var}} is missing: run tools/install-deps.sh "
                          "(packages fonts-quicksand and fonts-comfortaa)")
    endif()
    message(WARNING "Font ${${var}} is missing (install fonts-quicksand and "
                    "fonts-comfortaa); baking DejaVu Sans Bold instead")
    set(${var} ${BROLM_FONT_FALLBACK})
  endif()
endforeach()

add_custom_command(
  OUTPUT ${BROLM_GAME_DIR}/ch1.fnt ${BROLM_GAME_DIR}/ch1_0.png
  COMMAND fontbake --font ${BROLM_FONT_TEXT} --size 22 --line-scale 1.2
          --outline 1.2 --outline-color 3b2a1a
          --out ${BROLM_GAME_DIR} --name ch1 --page 512 --face "Brolm Text"
  DEPENDS fontbake ${BROLM_FONT_TEXT}
  COMMENT "Baking font ch1.fnt")

add_custom_command(
  OUTPUT ${BROLM_GAME_DIR}/tex.fnt ${BROLM_GAME_DIR}/tex_0.png
  COMMAND fontbake --font ${BROLM_FONT_NUMBERS} --size 26 --line-scale 1.15
          --embolden 1.2 --outline 2 --outline-color 3b2a1a
          --out ${BROLM_GAME_DIR} --name tex --page 512 --face "Brolm Numbers"
  DEPENDS fontbake ${BROLM_FONT_NUMBERS}
  COMMENT "Baking font tex.fnt")

add_custom_target(fonts DEPENDS ${BROLM_GAME_DIR}/ch1.fnt ${BROLM_GAME_DIR}/tex.fnt)
add_dependencies(game_assets fonts)
