# zirurize_library(name SOURCES ... DEPS ...): one static library per subsystem,
# compiled with the project's warnings and includes rooted at the project folder.
function(zirurize_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE zirurize_warnings)
endfunction()

# zirurize_test(name SOURCES ... DEPS ...): one GoogleTest program, its cases registered with CTest.
function(zirurize_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main zirurize_warnings)
  target_compile_definitions(${name} PRIVATE ZIRURIZE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 120)
endfunction()

# zirurize_bench(name SOURCES ... DEPS ...): one Google Benchmark program.
function(zirurize_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark zirurize_warnings)
  target_compile_definitions(${name} PRIVATE ZIRURIZE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# Adds every listed subfolder. A listed folder without a CMakeLists.txt stops
# the configure step: skipping it would quietly leave its code (or its tests)
# out of the build.
function(zirurize_subdirectories)
  foreach(dir ${ARGN})
    set(lists ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "Listed folder ${dir} does not exist (in ${CMAKE_CURRENT_SOURCE_DIR}); "
                          "remove it from the list.")
    elseif(NOT EXISTS ${lists})
      message(FATAL_ERROR "Listed folder ${dir} has no CMakeLists.txt (in ${CMAKE_CURRENT_SOURCE_DIR}), "
                          "so nothing in it would be built.")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()
