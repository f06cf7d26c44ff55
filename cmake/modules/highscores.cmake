# Online highscores: a private MariaDB server for the tests that need one.
# CTest starts it before the first of them (fixture "highscore_server") and
# stops it after the last, also when tests fail; those tests take turns on it
# (resource lock of the same name) and find it through its client.ini.
set(BROLM_HIGHSCORE_SERVER_DIR ${CMAKE_BINARY_DIR}/highscore-server)
add_test(NAME highscores.server_start
         COMMAND ${CMAKE_SOURCE_DIR}/server/local-server start ${BROLM_HIGHSCORE_SERVER_DIR})
set_tests_properties(highscores.server_start PROPERTIES FIXTURES_SETUP highscore_server
                                                        TIMEOUT 180)
add_test(NAME highscores.server_stop
         COMMAND ${CMAKE_SOURCE_DIR}/server/local-server stop ${BROLM_HIGHSCORE_SERVER_DIR})
set_tests_properties(highscores.server_stop PROPERTIES FIXTURES_CLEANUP highscore_server
                                                       TIMEOUT 120)
# Where the tests of tests/highscores find the server and its script.
set(BROLM_HIGHSCORE_TEST_DEFINITIONS
    BROLM_TEST_HIGHSCORES_FILE="${BROLM_HIGHSCORE_SERVER_DIR}/client.ini"
    BROLM_TEST_HIGHSCORE_SERVER_DIR="${BROLM_HIGHSCORE_SERVER_DIR}"
    BROLM_TEST_LOCAL_SERVER="${CMAKE_SOURCE_DIR}/server/local-server")
# What end-to-end checks that use the server get.
set(BROLM_HIGHSCORE_TEST_ENV
    "BROLM_HIGHSCORES_FILE=${BROLM_HIGHSCORE_SERVER_DIR}/client.ini"
    "BROLM_HIGHSCORE_SERVER_DIR=${BROLM_HIGHSCORE_SERVER_DIR}"
    "BROLM_LOCAL_SERVER=${CMAKE_SOURCE_DIR}/server/local-server")
