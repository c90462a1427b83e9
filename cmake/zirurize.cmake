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

# Adds every listed subfolder that has a CMakeLists.txt, so a subsystem joins the
# build by existing.
function(zirurize_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
