# Run by CTest when it starts (kx_test puts it in the folder's test include
# files): lists a test program's tests and adds one CTest test per test suite,
# which runs that suite's tests one after another in one process. Starting a
# sanitized test program and checking it for leaks at exit costs more than
# most tests take, so a process per suite rather than per test keeps the test
# command within CI's time; tests/support/TestMain.cpp restores the folder and
# the environment between the tests of one process.
#
# Expects KX_SUITES_PROGRAM, KX_SUITES_FOLDER (the working folder) and
# KX_SUITES_ENVIRONMENT (a list of NAME=value).
if(NOT EXISTS "${KX_SUITES_PROGRAM}")
  # Listed, not dropped: a program that was not built fails the run.
  get_filename_component(name "${KX_SUITES_PROGRAM}" NAME)
  add_test("${name}_NOT_BUILT" "${KX_SUITES_PROGRAM}")
  return()
endif()

execute_process(COMMAND "${KX_SUITES_PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${KX_SUITES_FOLDER}"
                OUTPUT_VARIABLE listed ERROR_VARIABLE listing_errors
                RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${KX_SUITES_PROGRAM} could not list its tests (${result}):\n${listed}${listing_errors}")
endif()

# A suite's line is its name and a dot, flush left; its tests are indented.
string(REGEX MATCHALL "(^|\n)[^ \n#][^ \n]*\\." suites "${listed}")
foreach(suite IN LISTS suites)
  string(REGEX REPLACE "^\n?(.*)\\.$" "\\1" suite "${suite}")
  add_test("${suite}" "${KX_SUITES_PROGRAM}" "--gtest_filter=${suite}.*" --gtest_also_run_disabled_tests)
  set_tests_properties("${suite}" PROPERTIES
    WORKING_DIRECTORY "${KX_SUITES_FOLDER}"
    TIMEOUT 600
    SKIP_RETURN_CODE 77
    ENVIRONMENT "${KX_SUITES_ENVIRONMENT}")
endforeach()
