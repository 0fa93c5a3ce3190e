# kt_add_library(<target> <folder> [EXCLUDE <sub-folders...>] [DEPS <targets...>])
# One static library per subsystem folder; every .cpp below the folder belongs to it,
# except those under the excluded sub-folders (which build libraries of their own).
function(kt_add_library target folder)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.c)
  foreach(excluded ${ARG_EXCLUDE})
    set(prefix "${folder}/${excluded}/")
    string(LENGTH "${prefix}" prefix_length)
    set(kept)
    foreach(source ${sources})
      string(SUBSTRING "${source}" 0 ${prefix_length} head)
      if(NOT head STREQUAL prefix)
        list(APPEND kept ${source})
      endif()
    endforeach()
    set(sources ${kept})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# kt_add_test_suite(<subsystem> <library...>)
# One test program per subsystem, from every .cpp under tests/<subsystem>.
function(kt_add_test_suite subsystem)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${subsystem}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target kt_${subsystem}_tests)
  string(REPLACE "/" "_" target ${target})
  add_executable(${target} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/KeepGlDriverLoaded.cpp
                 ${CMAKE_SOURCE_DIR}/tests/support/TestProcessDefaults.cpp)
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main ${CMAKE_DL_LIBS})
  # The program starts once for each of its cases. Linked at a fixed address it starts
  # without first relocating millions of pointers (a sanitized build's checks each keep
  # their own), which was most of a case's start-up.
  target_link_options(${target} PRIVATE -no-pie)
  target_compile_definitions(${target} PRIVATE KT_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
                             KT_LSAN_SUPPRESSIONS="${KT_LSAN_SUPPRESSIONS}")
  if(KT_DRI_DRIVER)
    target_compile_definitions(${target} PRIVATE KT_DRI_DRIVER="${KT_DRI_DRIVER}")
  endif()
  # Leak checking and silent sound come from tests/support/TestProcessDefaults.cpp.
  # Listing the tests starts a sanitized program; on a busy machine that takes more than
  # the default 5 s, and a listing cut short would fail the whole suite.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300)
  # The variable that names its cases in CTest, for tests/TestSchedule.cmake.in.
  set_property(GLOBAL APPEND PROPERTY KT_TEST_LISTS ${target}_TESTS)
endfunction()
