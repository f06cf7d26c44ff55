# The game's sound effects and music: every score in assets/sound/ (a text
# file of instruments, notes and parts) is rendered by the small synthesizer
# in tools/synth and encoded as OGG Vorbis straight into the game folder.
#
# Target: `sounds` (part of the normal build, under game_assets).

pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)

add_executable(brolm_synth tools/synth/main.cpp tools/synth/score.cpp tools/synth/render.cpp)
target_link_libraries(brolm_synth PRIVATE PkgConfig::VORBISENC)
# Rendering minutes of music must stay quick even in a debug build.
target_compile_options(brolm_synth PRIVATE -O2)

set(BROLM_SOUND_DIR ${CMAKE_SOURCE_DIR}/assets/sound)
# Shared instruments that every score includes.
file(GLOB _sound_shared CONFIGURE_DEPENDS ${BROLM_SOUND_DIR}/*.inc)

# The file names the game loads, each made from the score of the same stem.
set(BROLM_SOUND_FILES
    Boton Comprar ExitoCarita Simbolos
    Coinc-Niv1 Coinc-Niv2 Coinc-Niv3 Coinc-Niv4 Coinc-Niv5 Coinc-Niv6 Coinc-Niv7
    Contador Deshacer Enojo Operacion SumaValor Vender RestaValor Calculo-Cortina
    MenuPrincipal HighScores EndLevel Juego CanonD NocturneF ToccataF)

set(_sound_outputs "")
foreach(_name IN LISTS BROLM_SOUND_FILES)
  set(_score ${BROLM_SOUND_DIR}/${_name}.txt)
  if(NOT EXISTS ${_score})
    message(FATAL_ERROR "assets/sound/${_name}.txt does not exist")
  endif()
  add_custom_command(
    OUTPUT ${BROLM_GAME_DIR}/${_name}.ogg
    COMMAND brolm_synth ${_score} ${BROLM_GAME_DIR}/${_name}.ogg --quality 0.3
    DEPENDS brolm_synth ${_score} ${_sound_shared}
    COMMENT "Rendering ${_name}.ogg"
    VERBATIM)
  list(APPEND _sound_outputs ${BROLM_GAME_DIR}/${_name}.ogg)
endforeach()

add_custom_target(sounds DEPENDS ${_sound_outputs})
add_dependencies(game_assets sounds)

# `brolm --scene sounds` plays every effect in turn over the menu music.
brolm_scenes(RegisterSoundScenes)
