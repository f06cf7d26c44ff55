# The score service (server/service): the HTTP front of the shared
# highscores, built as brolm-score-service. Its request logic is a library
# of its own, which the unit tests in tests/score_service link too.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(nlohmann_json 3 REQUIRED)

add_library(brolm_score_service STATIC ${CMAKE_SOURCE_DIR}/server/service/score_api.cpp
                                       ${CMAKE_SOURCE_DIR}/server/service/score_db.cpp)
target_include_directories(brolm_score_service PUBLIC ${CMAKE_SOURCE_DIR}/server/service)
# The ranking statements and the score limits are the game's own (brolm_core).
target_link_libraries(brolm_score_service PUBLIC brolm_core nlohmann_json::nlohmann_json)
brolm_target_flags(brolm_score_service)

add_executable(brolm-score-service ${CMAKE_SOURCE_DIR}/server/service/main.cpp)
target_link_libraries(brolm-score-service PRIVATE brolm_score_service PkgConfig::CPP_HTTPLIB)
brolm_target_flags(brolm-score-service)
