# The tutorial: its developer scene, and the two pictures its windows show,
# photographed from the running game each time the executable is built (the
# game cannot show the tutorial without them); nothing rendered is committed.
brolm_scenes(RegisterTutorialScenes)
function(_brolm_tutorial_pictures)
  set(dir ${CMAKE_SOURCE_DIR}/data/tutorial)
  add_custom_command(
    TARGET brolm POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env
            LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0
            ${dir}/take-pictures.sh $<TARGET_FILE:brolm> ${BROLM_GAME_DIR} ${dir}
            ${CMAKE_BINARY_DIR}/tutorial-pictures
    COMMENT "Photographing the tutorial's pictures"
    VERBATIM)
endfunction()
cmake_language(DEFER CALL _brolm_tutorial_pictures)
