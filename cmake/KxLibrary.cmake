# The standard headers most C++ files read, compiled once per library and
# test program rather than once per file: reading them is about a third of
# an unoptimised file's compile time. kx_precompile(<target> [<header>...])
# gives a target these and the headers named.
set(KX_PRECOMPILED_HEADERS <algorithm> <cmath> <cstdint> <cstring> <functional> <map> <memory> <string>
    <unordered_map> <utility> <vector>)
function(kx_precompile target)
  foreach(header IN LISTS KX_PRECOMPILED_HEADERS ARGN)
    target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
  endforeach()
endfunction()

# kx_unity_by_folder(<target> <source>...)
# The files of one folder compile as one unit: what they include is read and
# instantiated once for the folder instead of once per file, a fifth of the
# time. Names private to a file (its anonymous namespace, its statics) must
# therefore differ from those of the other files in its folder.
function(kx_unity_by_folder target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC takes every file of a unit after the first for a header, and a type of
  # a file's anonymous namespace held by a named class (a test's fixture, a
  # class's own parts) for one shared between files: not so here.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
  foreach(source IN LISTS ARGN)
    get_filename_component(folder "${source}" DIRECTORY)
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${folder}")
    string(MAKE_C_IDENTIFIER "${folder}" group)
    set_source_files_properties("${source}" PROPERTIES UNITY_GROUP "${group}")
  endforeach()
endfunction()

# kx_library(<target> FOLDERS <dir>... [DEPS <target>...])
# One static library per subsystem folder, made of every .cpp/.c file below
# its folders. New files are picked up without editing any CMakeLists.
# A folder with no sources yet becomes an interface library so that callers
# can already link against it.
function(kx_library target)
  cmake_parse_arguments(KX "" "" "FOLDERS;DEPS" ${ARGN})
  set(sources "")
  foreach(folder IN LISTS KX_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         "${PROJECT_SOURCE_DIR}/${folder}/*.cpp" "${PROJECT_SOURCE_DIR}/${folder}/*.c")
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${KX_DEPS})
    kx_unity_by_folder(${target} ${sources})
    kx_precompile(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${KX_DEPS})
  endif()
endfunction()

# kx_test(<target> FOLDER <tests/dir> DEPS <target>... [FIRST])
# One GoogleTest program per test folder; each test suite becomes a CTest
# test (cmake/KxTestSuites.cmake). FIRST: end-to-end tests, each a CTest test
# of its own, started first.
function(kx_test target)
  cmake_parse_arguments(KX "FIRST" "FOLDER" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${KX_FOLDER}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${KX_DEPS} kx_test_support GTest::gtest GTest::gmock)
  kx_unity_by_folder(${target} ${sources})
  kx_precompile(${target} <gtest/gtest.h>)
  # The sanitizer runtime's __tls_get_addr hook guesses the range of a
  # dlopen'ed library's thread-local block from its address alone: a block
  # that glibc mallocs 16 bytes past a page boundary is taken for one with an
  # old glibc header, and the allocator's own chunk header is read as its
  # start and size. The leak check then scans that made-up range and its
  # tracer dies at exit ("Tracer caught signal 11") whenever the heap happens
  # to put the GL driver's LLVM block there. On current glibc the hook never
  # learns a real range anyway: the blocks are found through the dynamic
  # linker's own allocations, so what they hold is still not taken for a leak
  # and every real leak is still reported. Programs the tests start inherit
  # these options.
  set(environment "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0")
  if(KX_FIRST)
    # Long end-to-end tests: one process each, started before the others
    # when CTest has no times of its own yet (a fresh tree), so that they do
    # not end the run alone. The whole demo's two runs of the game take
    # about three minutes on a quiet machine; the limit leaves room for a
    # busy one.
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
      PROPERTIES COST 1000 TIMEOUT 900 SKIP_RETURN_CODE 77 ENVIRONMENT "${environment}")
  else()
    set(include "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
    file(GENERATE OUTPUT "${include}" CONTENT
"set(KX_SUITES_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(KX_SUITES_FOLDER [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(KX_SUITES_ENVIRONMENT [==[${environment}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/KxTestSuites.cmake]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
  endif()
endfunction()
