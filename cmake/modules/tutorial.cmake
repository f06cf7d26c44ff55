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
  # The tutorial's tests open the windows that show the pictures.
  if(TARGET test_guide)
    add_dependencies(test_guide brolm)
  endif()
  # The tutorial's end-to-end check runs its impatient players two at a time.
  if(TEST e2e.check-tutorial)
    set_tests_properties(e2e.check-tutorial PROPERTIES PROCESSORS 2)
  endif()
endfunction()
cmake_language(DEFER CALL _brolm_tutorial_pictures)

# On request: a screenshot of every step of the tutorial, with its windows and
# arrows, in each language of BROLM_TUTORIAL_LANGUAGES, into
# tutorial-steps/LANGUAGE/step-NN.png, and their contact sheet
# tutorial-steps/LANGUAGE/contact.png (the autoplayer follows the tutorial).
set(BROLM_TUTORIAL_LANGUAGES "en;es;fr;de;pt-BR" CACHE STRING
    "Languages of the tutorial's step screenshots (target tutorial_steps)")
set(_tutorial_sheets "")
foreach(_lang ${BROLM_TUTORIAL_LANGUAGES})
  set(_dir ${CMAKE_BINARY_DIR}/tutorial-steps/${_lang})
  add_custom_command(
    OUTPUT ${_dir}/contact.png
    COMMAND ${CMAKE_COMMAND} -E env
            LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0
            ${CMAKE_SOURCE_DIR}/data/tutorial/step-shots.sh $<TARGET_FILE:brolm> ${BROLM_GAME_DIR}
            ${_lang} ${_dir}
    DEPENDS brolm ${CMAKE_SOURCE_DIR}/data/tutorial/step-shots.sh
    COMMENT "Photographing every step of the tutorial in '${_lang}'"
    VERBATIM)
  list(APPEND _tutorial_sheets ${_dir}/contact.png)
endforeach()
add_custom_target(tutorial_steps DEPENDS ${_tutorial_sheets})
