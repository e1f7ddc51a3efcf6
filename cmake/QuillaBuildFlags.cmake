# One target carries the language level and warnings for every target of the project.
add_library(quilla_build_flags INTERFACE)
target_compile_features(quilla_build_flags INTERFACE cxx_std_20)
target_compile_options(quilla_build_flags INTERFACE
    -Wall -Wextra -Wpedantic
    $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual>
    # GCC 12 reports std::optional<QString> and similar as maybe-uninitialized at -O2: noise.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>
    $<$<BOOL:${QUILLA_WERROR}>:-Werror>)
if(QUILLA_FUZZ)
    # Every library of a fuzzing build carries coverage, or the fuzzer runs blind.
    target_compile_options(quilla_build_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
    target_link_options(quilla_build_flags INTERFACE -fsanitize=address,undefined)
endif()
if(QUILLA_SANITIZE)
    target_compile_options(quilla_build_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(quilla_build_flags INTERFACE -fsanitize=address,undefined)
endif()

# Adds every listed subdirectory that exists, so each subsystem can land on its own.
function(quilla_add_subdirectories)
    foreach(dir IN LISTS ARGN)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# quilla_add_gtest(name SOURCES ... LIBS ... [GUI])
# GUI tests run on the offscreen platform so they never need a display.
function(quilla_add_gtest name)
    cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE quilla_build_flags ${T_LIBS} GTest::gtest GTest::gmock)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(env "QUILLA_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
    if(T_GUI)
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
        PROPERTIES ENVIRONMENT "${env}"
        DISCOVERY_TIMEOUT 60)
endfunction()
