# Shared build settings for every target of the game.

set(DRAWFIGHT_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)
set(DRAWFIGHT_ASSETS_DIR "${CMAKE_SOURCE_DIR}/assets")

if(DRAWFIGHT_FUZZ)
  # Coverage for the fuzzer in every library; the targets link the fuzzer's main.
  set(DRAWFIGHT_SANITIZE ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(DRAWFIGHT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# drawfight_library(name SOURCES a.cpp b.cpp DEPS other_target ...)
# A static library of the game; includes are rooted at the repository top.
function(drawfight_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${DRAWFIGHT_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# drawfight_test(name SOURCES a_test.cpp ... DEPS lib ...)
# One GoogleTest executable; each test case becomes a CTest test.
function(drawfight_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${DRAWFIGHT_WARNINGS})
  target_compile_definitions(${name} PRIVATE DRAWFIGHT_ASSETS_DIR="${DRAWFIGHT_ASSETS_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                       PROPERTIES ENVIRONMENT "DRAWFIGHT_ASSETS=${DRAWFIGHT_ASSETS_DIR}")
endfunction()
