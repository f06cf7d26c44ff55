# The score service (server/service): the HTTP front of the shared
# highscores, built as brolm-score-service. Its request logic is a library
# of its own, which the unit tests in tests/score_service link too.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

add_library(brolm_score_service STATIC ${CMAKE_SOURCE_DIR}/server/service/score_api.cpp
                                       ${CMAKE_SOURCE_DIR}/server/service/score_db.cpp
                                       ${CMAKE_SOURCE_DIR}/server/service/routes.cpp
                                       ${CMAKE_SOURCE_DIR}/server/service/verification.cpp
                                       ${CMAKE_SOURCE_DIR}/server/service/game_verifier.cpp)
target_include_directories(brolm_score_service PUBLIC ${CMAKE_SOURCE_DIR}/server/service)
# The ranking statements, the score limits and the rules that play a
# submitted replay again are the game's own (brolm_core).
target_link_libraries(brolm_score_service PUBLIC brolm_core PkgConfig::CPP_HTTPLIB
                                                  PkgConfig::MARIADB)
brolm_target_flags(brolm_score_service)

add_executable(brolm-score-service ${CMAKE_SOURCE_DIR}/server/service/main.cpp)
target_link_libraries(brolm-score-service PRIVATE brolm_score_service)
brolm_target_flags(brolm-score-service)
# It reads the game folder's pictures (the sizes of what a replay clicks).
add_dependencies(brolm-score-service game_assets)

# The shared highscores end to end: CTest starts a cluster of three nodes and
# one service before the first check that needs them and stops both after
# the last one, also when checks fail. The checks take turns (they kill
# nodes and count rows).
set(BROLM_SHARED_DIR ${CMAKE_BINARY_DIR}/shared-highscores)
# The nodes run as the mysql user, which must be able to enter their folders:
# a build tree may lie below a folder that only its owner can enter, /tmp
# never does. One cluster folder per build tree.
string(MD5 BROLM_BUILD_HASH "${CMAKE_BINARY_DIR}")
string(SUBSTRING ${BROLM_BUILD_HASH} 0 12 BROLM_BUILD_HASH)
set(BROLM_CLUSTER_DIR /tmp/brolm-cluster-${BROLM_BUILD_HASH})
set(BROLM_SERVICE_DIR ${BROLM_SHARED_DIR}/service)
add_test(NAME shared_highscores.cluster_start
         COMMAND sh -c "rm -rf '${BROLM_SHARED_DIR}' '${BROLM_CLUSTER_DIR}' && exec '${CMAKE_SOURCE_DIR}/server/local-cluster' start '${BROLM_CLUSTER_DIR}'")
set_tests_properties(shared_highscores.cluster_start PROPERTIES FIXTURES_SETUP shared_cluster
                                                                TIMEOUT 240)
add_test(NAME shared_highscores.service_start
         COMMAND ${CMAKE_SOURCE_DIR}/server/score-service start ${BROLM_SERVICE_DIR}
                 --db ${BROLM_CLUSTER_DIR}/client.ini --no-rate-limits)
set_tests_properties(shared_highscores.service_start PROPERTIES
  FIXTURES_SETUP shared_service FIXTURES_REQUIRED shared_cluster TIMEOUT 60
  ENVIRONMENT "BROLM_SCORE_SERVICE=$<TARGET_FILE:brolm-score-service>")
add_test(NAME shared_highscores.service_stop
         COMMAND ${CMAKE_SOURCE_DIR}/server/score-service stop ${BROLM_SERVICE_DIR})
set_tests_properties(shared_highscores.service_stop PROPERTIES FIXTURES_CLEANUP shared_service
                                                               TIMEOUT 60)
add_test(NAME shared_highscores.cluster_stop
         COMMAND ${CMAKE_SOURCE_DIR}/server/local-cluster stop ${BROLM_CLUSTER_DIR})
set_tests_properties(shared_highscores.cluster_stop PROPERTIES FIXTURES_CLEANUP shared_cluster
                                                               TIMEOUT 120)
set(BROLM_SHARED_ENV
    "BROLM_CLUSTER_DIR=${BROLM_CLUSTER_DIR}" "BROLM_SERVICE_DIR=${BROLM_SERVICE_DIR}"
    "BROLM_SERVER=${CMAKE_SOURCE_DIR}/server"
    "BROLM_SCORE_SERVICE=$<TARGET_FILE:brolm-score-service>")
file(GLOB shared_checks CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/shared-highscores/*.sh)
list(REMOVE_ITEM shared_checks ${CMAKE_SOURCE_DIR}/tests/e2e/shared-highscores/lib.sh)
foreach(check ${shared_checks})
  get_filename_component(name ${check} NAME_WE)
  add_test(NAME shared_highscores.${name} COMMAND ${check} $<TARGET_FILE:brolm>
                                                  ${CMAKE_BINARY_DIR}/e2e/shared-${name})
  set_tests_properties(shared_highscores.${name} PROPERTIES
    FIXTURES_REQUIRED "shared_cluster;shared_service" RESOURCE_LOCK shared_cluster TIMEOUT 300
    ENVIRONMENT "${BROLM_SHARED_ENV}")
endforeach()
