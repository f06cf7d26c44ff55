# The autoplayer's tests run the game executable itself (a whole game played
# from an empty data folder, its printed lines and exit status), so the
# front-end test program knows where it is and is built after it.
function(_brolm_autoplay_test_definitions)
  if(TARGET test_frontend)
    target_compile_definitions(test_frontend PRIVATE BROLM_EXE="$<TARGET_FILE:brolm>")
    add_dependencies(test_frontend brolm)
  endif()
endfunction()
cmake_language(DEFER CALL _brolm_autoplay_test_definitions)
