# Read by CTest before the tests run (see kt_add_test_batches in cmake/KtLibrary.cmake):
# kt_write_test_runs lists a test program's cases and writes the CTest runs that play them.
# A sanitized program's start and exit cost about a CPU-second, and each case started on
# its own paid it; a run of a batch of cases pays it once. A batch holds cases of one test
# suite, at most BATCH_SIZE of them, in parts as even as they can be; a case the list of
# costs names (a long one) runs on its own, so that CTest can spread the long ones over its
# slots. A failing batch names its failing cases, as the test framework prints them.
# Each case of a batch is also a run of its own, named by the case's full name (so that
# `ctest -R Suite.Case` finds it), after its batch: it tells the verdict the batch recorded
# for it (CASE_RUNNER, tests/support/case_run.sh), and plays the case alone where the
# batch left none, run without its batch among them. The records are in the folder RECORDS,
# emptied each time CTest starts, so that none is read from an earlier run.
#
# kt_write_test_runs(PROGRAM <path> RUNS_FILE <path> PREFIX <text> BATCH_SIZE <n>
#                    COSTS_FILE <path> RECORDS <folder> CASE_RUNNER <path>
#                    [PROPERTIES <name value>...])
# The file written also appends each case and the runs that play it to the list
# kt_runs_of_cases, for tests/TestSchedule.cmake.in.

# The policies of this CMake, as CTest reads this file without a project around it.
cmake_minimum_required(VERSION 3.25)

# A name or a value as a bracket argument: names hold "/", "*" and the like.
function(kt_bracket text result)
  set(equals "=")
  while(text MATCHES "]${equals}]")
    string(APPEND equals "=")
  endwhile()
  set(${result} "[${equals}[${text}]${equals}]" PARENT_SCOPE)
endfunction()

function(kt_write_test_runs)
  cmake_parse_arguments(ARG "" "PROGRAM;RUNS_FILE;PREFIX;BATCH_SIZE;COSTS_FILE;RECORDS;CASE_RUNNER" "PROPERTIES" ${ARGN})
  execute_process(COMMAND "${ARG_PROGRAM}" --gtest_list_tests
    TIMEOUT 300 OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARG_PROGRAM} --gtest_list_tests failed (${status}):\n${listing}${errors}")
  endif()

  # The costs: "name seconds" lines, "#" lines left out (tests/CMakeLists.txt checks them).
  set(costs)
  file(STRINGS "${ARG_COSTS_FILE}" lines REGEX "^[^#]")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+) +([0-9]+)$")
      list(APPEND costs "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(properties "")
  foreach(property IN LISTS ARG_PROPERTIES)
    kt_bracket("${property}" bracketed)
    string(APPEND properties " ${bracketed}")
  endforeach()
  kt_bracket("${ARG_PROGRAM}" program)

  # "Suite." lines, each followed by its "  Case" lines; a parameter's value follows "#".
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suite "")
  set(suites)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE " +#.*$" "" line "${line}")
    if(line MATCHES "^([^ ].*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  +(.+)$" AND NOT suite STREQUAL "")
      if(NOT suite IN_LIST suites)
        list(APPEND suites "${suite}")
        set("cases ${suite}")
      endif()
      list(APPEND "cases ${suite}" "${suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()

  kt_bracket("${ARG_RECORDS}" records)
  kt_bracket("${ARG_CASE_RUNNER}" case_runner)
  set(script "file(REMOVE_RECURSE ${records})\nfile(MAKE_DIRECTORY ${records})\n")
  set(batches 0)
  # A run of the cases (test framework filter) under the name, with the cost if given; in
  # a batch, each case also under its own name.
  macro(kt_add_run name cases cost)
    kt_bracket("${ARG_PREFIX}${name}" run)
    string(REPLACE ";" ":" filter "${cases}")
    kt_bracket("--gtest_filter=${filter}" filter)
    set(record "")
    if(NOT "${cases}" STREQUAL "${name}")
      math(EXPR batches "${batches} + 1")
      kt_bracket("${ARG_RECORDS}/${batches}" record)
      kt_bracket("--kt_case_record=${ARG_RECORDS}/${batches}" record_argument)
      string(APPEND filter " ${record_argument}")
    endif()
    string(APPEND script "add_test(${run} ${program} ${filter})\nset_tests_properties(${run} PROPERTIES${properties}")
    if(NOT "${cost}" STREQUAL "")
      string(APPEND script " COST ${cost}")
    endif()
    string(APPEND script ")\n")
    foreach(played IN ITEMS ${cases})
      kt_bracket("${played}" case)
      string(APPEND script "list(APPEND kt_runs_of_cases ${case} ${run})\n")
      if(NOT record STREQUAL "")
        kt_bracket("${ARG_PREFIX}${played}" alone)
        kt_bracket("--gtest_filter=${played}" filter)
        string(APPEND script "add_test(${alone} ${case_runner} ${record} ${run} ${case} ${program} ${filter})\n"
          "set_tests_properties(${alone} PROPERTIES${properties} DEPENDS ${run})\n"
          "list(APPEND kt_runs_of_cases ${case} ${alone})\n")
      endif()
    endforeach()
  endmacro()

  foreach(suite IN LISTS suites)
    set(batch)
    foreach(case IN LISTS "cases ${suite}")
      # The first line of the costs that names the case, whole or by the start of its name.
      set(cost "")
      set(rest ${costs})
      while(rest)
        list(POP_FRONT rest name seconds)
        string(REGEX REPLACE "[*]$" "" prefix "${name}")
        string(FIND "${case}" "${prefix}" at)
        if(case STREQUAL name OR (NOT prefix STREQUAL name AND at EQUAL 0))
          set(cost ${seconds})
          break()
        endif()
      endwhile()
      if(cost STREQUAL "")
        list(APPEND batch "${case}")
      else()
        kt_add_run("${case}" "${case}" ${cost})
      endif()
    endforeach()
    list(LENGTH batch count)
    if(count EQUAL 0)
      continue()
    endif()
    math(EXPR parts "(${count} + ${ARG_BATCH_SIZE} - 1) / ${ARG_BATCH_SIZE}")
    math(EXPR each "(${count} + ${parts} - 1) / ${parts}")
    set(part 1)
    while(batch)
      list(LENGTH batch left)
      if(left GREATER each)
        list(SUBLIST batch 0 ${each} cases)
        list(SUBLIST batch ${each} -1 batch)
      else()
        set(cases ${batch})
        set(batch)
      endif()
      if(parts EQUAL 1)
        kt_add_run("${suite}.*" "${cases}" "")
      else()
        kt_add_run("${suite}.* ${part} of ${parts}" "${cases}" "")
      endif()
      math(EXPR part "${part} + 1")
    endwhile()
  endforeach()
  file(WRITE "${ARG_RUNS_FILE}" "${script}")
endfunction()
