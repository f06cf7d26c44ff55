# The folders of src/ are layers: each may include only from itself and from
# the folders before it in the list of the README's "Layout" section (the one
# place the order is written), and src/platform/ from nothing of ours.
# Fails on every include of src/ that runs up that order, and on a folder of
# src/ that the list does not name (its place in the order is not decided).
# src/main.cpp, the program's entry point, sits above every folder.
#
# Usage: cmake -DSOURCE_DIR=<repository> -P layer_order.cmake
cmake_minimum_required(VERSION 3.16)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# The order: the lines "src/NAME/ ..." of the Layout section's code block.
file(STRINGS ${SOURCE_DIR}/README.md readme)
set(order "")
set(in_layout FALSE)
foreach(line IN LISTS readme)
  if(line MATCHES "^## ")
    if(line STREQUAL "## Layout")
      set(in_layout TRUE)
    else()
      set(in_layout FALSE)
    endif()
  elseif(in_layout AND line MATCHES "^src/([a-z_]+)/")
    list(APPEND order ${CMAKE_MATCH_1})
  endif()
endforeach()
list(LENGTH order layers)
if(layers LESS 2)
  message(FATAL_ERROR "README.md: no list of src/ folders found in the section \"## Layout\"")
endif()

set(problems "")
file(GLOB folders LIST_DIRECTORIES true ${SOURCE_DIR}/src/*)
foreach(dir ${folders})
  if(IS_DIRECTORY ${dir})
    get_filename_component(name ${dir} NAME)
    if(NOT name IN_LIST order)
      string(APPEND problems "  src/${name}/ has no place in the README's list\n")
    endif()
  endif()
endforeach()

file(GLOB_RECURSE files LIST_DIRECTORIES false ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
set(count 0)
foreach(path ${files})
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${path})
  if(NOT rel MATCHES "^src/([a-z_]+)/")
    continue()  # src/main.cpp
  endif()
  set(own ${CMAKE_MATCH_1})
  list(FIND order ${own} own_rank)
  if(own_rank LESS 0)
    continue()  # reported above
  endif()
  math(EXPR count "${count} + 1")
  file(STRINGS ${path} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"([a-z_]+)/[^\"]*\"" quoted "${line}")
    set(folder ${CMAKE_MATCH_1})
    list(FIND order ${folder} rank)
    if(rank GREATER own_rank)
      string(APPEND problems "  ${rel} includes ${quoted}: ${own} comes before ${folder}\n")
    endif()
  endforeach()
endforeach()

if(problems)
  string(REPLACE ";" " " shown "${order}")
  message(FATAL_ERROR "Includes that run up the layers (${shown}):\n${problems}"
                      "Move the declaration into the folder that owns it, hand the call down "
                      "as a function, or change the order in README.md if the dependency is right.")
endif()
string(REPLACE ";" " " shown "${order}")
message(STATUS "The layers hold (${shown}; ${count} files checked)")
