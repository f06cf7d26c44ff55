# The platform layer (src/platform) is the only game code that talks to SDL.
# Fails when a file of src/ or tests/ outside src/platform includes an SDL
# header or names an SDL function, type or constant in its code (comments and
# text in quotes do not count), or when a header of src/platform includes SDL
# (including it would hand SDL to the game code). bench/frame_bench.cpp, the
# bare SDL loop the renderer is measured against, is the one exception and
# lives outside both folders.
#
# Usage: cmake -DSOURCE_DIR=<repository> -P sdl_only_in_platform.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false
     ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h
     ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h)
set(include_pattern "#[ \t]*include[ \t]*[<\"](SDL2/)?SDL[A-Za-z0-9_]*\\.h[>\"]")
set(problems "")
foreach(path ${files})
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${path})
  file(READ ${path} text)
  if(rel MATCHES "^src/platform/")
    if(rel MATCHES "\\.h$" AND text MATCHES "${include_pattern}")
      string(APPEND problems "  ${rel}: a platform header includes SDL\n")
    endif()
    continue()
  endif()
  if(text MATCHES "${include_pattern}")
    string(APPEND problems "  ${rel}: includes SDL\n")
  endif()
  # The code alone: block comments, line comments and quoted text removed.
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " code "${text}")
  string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"" "\"\"" code "${code}")
  string(REGEX REPLACE "'([^'\\\\\n]|\\\\.)*'" "''" code "${code}")
  string(REGEX REPLACE "//[^\n]*" "" code "${code}")
  string(REGEX MATCH "(^|[^A-Za-z0-9_])(SDL_[A-Za-z0-9_]+|Mix_[A-Z][A-Za-z0-9_]*|IMG_[A-Z][A-Za-z0-9_]*)" found "${code}")
  if(found)
    string(REGEX REPLACE "^[^A-Za-z]" "" found "${found}")
    string(APPEND problems "  ${rel}: uses ${found}\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "SDL outside src/platform:\n${problems}"
                      "Give src/platform the call the code needs instead.")
endif()
list(LENGTH files count)
message(STATUS "SDL stays in src/platform (${count} files checked)")
