# A function that one folder of src/ is handed by another (a hook) is a
# Hook (src/core/hook.h): it registers itself, so the one reset of the game
# empties it and the wiring test sees whether anything installs it. A plain
# std::function kept at namespace scope, or as a static of a class, would
# outlive the reset unseen. Fails on such a variable anywhere in src/ except
# src/platform/, which includes nothing of ours (its message-box sink and
# fatal-error handler are the platform's own).
#
# Usage: cmake -DSOURCE_DIR=<repository> -P hooks_are_hooks.cmake
cmake_minimum_required(VERSION 3.16)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)

# Names given to std::function types (using NAME = std::function<...>) count
# as std::function.
set(names "std::function")
foreach(path ${files})
  file(STRINGS ${path} aliases REGEX "using[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*=[ \t]*std::function<")
  foreach(line IN LISTS aliases)
    string(REGEX MATCH "using[ \t]+([A-Za-z_][A-Za-z0-9_]*)" found "${line}")
    list(APPEND names ${CMAKE_MATCH_1})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
string(REPLACE ";" "|" names "${names}")

set(problems "")
set(count 0)
foreach(path ${files})
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${path})
  if(rel MATCHES "^src/platform/")
    continue()
  endif()
  math(EXPR count "${count} + 1")
  file(STRINGS ${path} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    # A variable (not a function, not a type alias) of a std::function type,
    # or of a container of them: at the start of a line (namespace scope),
    # or static where it is indented (a class's static member).
    set(type "((${names})[ \t<&*]|std::(array|vector|map|unordered_map)<[^;(]*(${names})[ \t<>,&*])")
    set(tail "[^;(]*[ \t&*>]*[A-Za-z_][A-Za-z0-9_:]*[ \t]*(;|=|\\{|\\[)")
    if(line MATCHES "^((static|extern|inline|thread_local)[ \t]+)*${type}.*${tail}"
       OR line MATCHES "^[ \t]+(inline[ \t]+)?static[ \t]+(inline[ \t]+)?${type}.*${tail}")
      string(STRIP "${line}" shown)
      string(APPEND problems "  ${rel}:${number}: ${shown}\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Functions kept as plain std::function variables (make each a Hook, "
                      "installed by the program's wiring):\n${problems}")
endif()
message(STATUS "Every kept function is a Hook (${count} files checked)")
