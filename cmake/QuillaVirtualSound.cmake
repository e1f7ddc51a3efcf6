# Tests that record and play sound run against a virtual sound card of their own: a private
# PulseAudio server that the fixture "VirtualSound" starts before the first of them and stops
# after the last (tests/sound/virtual-sound.sh). They take turns (one sink, one microphone),
# and only they are told where the server is.
set(QUILLA_VIRTUAL_SOUND_DIR ${CMAKE_BINARY_DIR}/tests/virtual-sound)

function(quilla_add_virtual_sound_fixture)
    get_property(done GLOBAL PROPERTY QUILLA_VIRTUAL_SOUND_FIXTURE)
    if(done)
        return()
    endif()
    set_property(GLOBAL PROPERTY QUILLA_VIRTUAL_SOUND_FIXTURE TRUE)
    set(script ${PROJECT_SOURCE_DIR}/tests/sound/virtual-sound.sh)
    add_test(NAME VirtualSound.Start COMMAND ${script} start ${QUILLA_VIRTUAL_SOUND_DIR})
    add_test(NAME VirtualSound.Stop COMMAND ${script} stop ${QUILLA_VIRTUAL_SOUND_DIR})
    set_tests_properties(VirtualSound.Start PROPERTIES FIXTURES_SETUP VirtualSound
                                                       RESOURCE_LOCK VirtualSound TIMEOUT 60)
    set_tests_properties(VirtualSound.Stop PROPERTIES FIXTURES_CLEANUP VirtualSound
                                                      RESOURCE_LOCK VirtualSound TIMEOUT 60)
endfunction()

# Like quilla_add_gtest (GUI), for a test program that needs the virtual sound card.
function(quilla_add_sound_gtest name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    quilla_add_virtual_sound_fixture()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE quilla_build_flags ${T_LIBS} GTest::gtest GTest::gmock)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # The environment comes through a launcher: a list does not survive as a property of
    # discovered tests.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
        "env;QUILLA_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;QT_QPA_PLATFORM=offscreen;PULSE_SERVER=unix:${QUILLA_VIRTUAL_SOUND_DIR}/native;QUILLA_VIRTUAL_SOUND=${QUILLA_VIRTUAL_SOUND_DIR}")
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
        PROPERTIES FIXTURES_REQUIRED VirtualSound RESOURCE_LOCK VirtualSound TIMEOUT 120
        DISCOVERY_TIMEOUT 60)
endfunction()
