# kf_precompile(<target> <header>...)
# Every source of the target sees these headers first: precompiled, or, in a
# build with CMAKE_DISABLE_PRECOMPILE_HEADERS (checkouts that share one
# compiler cache, which a precompiled header defeats), through the compiler's
# -include, so a source compiles the same way either way.
function(kf_precompile target)
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
    foreach(h IN LISTS ARGN)
      string(REGEX REPLACE "^<(.*)>$" "\\1" h "${h}")
      target_compile_options(${target} PRIVATE "SHELL:-include ${h}")
    endforeach()
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# kf_add_area(<target> DIRS <dir>... [LIBS <lib>...] [RESOURCES <qrc>...]
#             [EXCLUDE <regex>...])
# One static library per area; its sources are every .cpp/.h below the
# given folders (new files are picked up at the next build). A folder that
# does not exist yet adds nothing; an area without any source builds as an
# empty library, so the areas of later parts can be named in the layer
# order before their first file.
function(kf_add_area target)
  cmake_parse_arguments(A "" "" "DIRS;LIBS;RESOURCES;EXCLUDE" ${ARGN})
  set(srcs)
  foreach(d IN LISTS A_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp"
      "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h")
    list(APPEND srcs ${found})
  endforeach()
  foreach(x IN LISTS A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${x}")
  endforeach()
  if(NOT srcs)
    set(empty "${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp")
    file(WRITE "${empty}" "// area without sources yet\n")
    set(srcs "${empty}")
  endif()
  add_library(${target} STATIC ${srcs} ${A_RESOURCES})
  # Compiled resources are data tables with file-static names of their own
  # (qt_resource_data, ...) that clash in a batch, and there is nothing to
  # share in compiling them together.
  set_source_files_properties(${A_RESOURCES} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${A_LIBS})
  kf_precompile(${target}
    <QtCore/QString> <QtCore/QByteArray> <QtCore/QVector> <vector> <cmath> <cstring> <cstdint> <algorithm>)
  kf_unity_area(${target})
endfunction()

# The sources of a library are compiled in batches of this many per
# compiler run (a unity build), in the plain and in the sanitizer build: most
# of a source's compile time goes to the Qt and project headers it includes,
# which a batch parses once. A source's file-local helpers therefore must
# not clash with another source's of the same library: they live in a
# namespace named after their file (or have names of their own). Sources
# with compile options of their own are compiled alone (CMake leaves them
# out of the batches). 1 compiles every file alone; 0 puts each library into
# one unit (a quick way to find every clash).
set(KF_UNITY_BATCH 16 CACHE STRING "Library sources compiled together per compiler run (1: each alone)")

function(kf_unity_area target)
  if(NOT KF_UNITY_BATCH STREQUAL "1")
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KF_UNITY_BATCH})
  endif()
endfunction()

# The test sources of a program are compiled in batches of this many per
# compiler run (a unity build): each test file is small beside the gtest, Qt
# and project headers it includes and the inline code those bring, which a
# batch parses and compiles once instead of once per file. A file's helpers
# therefore must not clash with another test file's of the same program (give
# them a namespace of their own). 1 compiles every file alone; 0 puts each
# program's files into one unit (a quick way to find every clash).
set(KF_TEST_UNITY_BATCH 8 CACHE STRING "Test sources compiled together per compiler run (1: each alone)")

# kf_add_test_area(<name> DIRS <dir>... LIBS <lib>... [PROPERTIES <name> <value>...])
# One test executable per library, over the folders of tests/ that mirror
# its source folders, discovered by CTest. Folders that do not exist yet add
# nothing; without any test source no program is made.
function(kf_add_test_area name)
  cmake_parse_arguments(A "" "" "DIRS;LIBS;PROPERTIES" ${ARGN})
  set(srcs)
  foreach(d IN LISTS A_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp"
      "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h")
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  kf_test_objects(${name} objects)
  if(objects)
    add_executable(${name} ${objects})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF KF_FROM_PLAIN_OBJECTS ON)
  else()
    add_executable(${name} ${srcs})
    kf_plain_test_code(${name})
    kf_unity_test_code(${name})
    if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
      kf_precompile(${name} ${KF_TEST_PCH_HEADERS})
    else()
      target_precompile_headers(${name} REUSE_FROM kf_testsupport)
    endif()
    kf_list_test_objects(${name})
  endif()
  target_link_libraries(${name} PRIVATE kf_testsupport ${A_LIBS} GTest::gtest)
  kf_discover_tests(${name} PROPERTIES ${A_PROPERTIES})
endfunction()

# kf_discover_tests(<target> [PROPERTIES <name> <value>...])
# Every test of the program becomes a CTest test of its own, and each gets
# the properties every test program's tests have (the offscreen platform,
# this build's own test output folder, a time-out), then the given ones.
# They are not handed to gtest_discover_tests: it passes its PROPERTIES
# through several list expansions on the way to the test file, which split
# a list value such as ENVIRONMENT's two entries apart (the second entry and
# every property after it were lost). Instead a file read right after the
# discovered tests sets them on the list of the program's tests that the
# discovery makes; scripts/check_test_properties.py checks every test has
# them. The given values are single words.
function(kf_discover_tests target)
  cmake_parse_arguments(A "" "" "PROPERTIES" ${ARGN})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 TEST_LIST ${target}_TESTS)
  set(text "\n    ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen;KF_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output]==]")
  string(APPEND text "\n    TIMEOUT 600")
  list(LENGTH A_PROPERTIES count)
  math(EXPR odd "${count} % 2")
  if(odd)
    message(FATAL_ERROR "kf_discover_tests(${target}): PROPERTIES takes names and values in pairs")
  endif()
  if(count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 2)
      math(EXPR j "${i} + 1")
      list(GET A_PROPERTIES ${i} property)
      list(GET A_PROPERTIES ${j} value)
      string(APPEND text "\n    ${property} [==[${value}]==]")
    endforeach()
  endif()
  set(file "${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake")
  file(WRITE "${file}"
    "# The properties of every test of ${target} (made by kf_discover_tests).\n"
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES${text})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
endfunction()

# kf_test_sources(<target> <source>...): sources a test program takes from
# other folders. A program linked from the plain build's objects has them
# among those objects already.
function(kf_test_sources target)
  get_target_property(from_objects ${target} KF_FROM_PLAIN_OBJECTS)
  if(NOT from_objects)
    target_sources(${target} PRIVATE ${ARGN})
  endif()
endfunction()

function(kf_unity_test_code target)
  if(NOT KF_TEST_UNITY_BATCH STREQUAL "1")
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KF_TEST_UNITY_BATCH})
    # A fixture in an unnamed namespace is right in a test file; the compiler
    # warns of it only because the batch includes that file.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# In the sanitizer build only the libraries under test are instrumented. The
# test code is not: it is linked from the plain build named by
# KF_TEST_OBJECTS_FROM when that build holds every object of the target
# (the test command builds it first), and otherwise compiled without
# instrumentation or optimisation, which is quick. In the plain build the
# test code is compiled at -O1: the tests' own code is thin (the work happens
# in the libraries, which keep their level) and -O2 made compiling the test
# programs cost a third more, the largest part of a build.
function(kf_plain_test_code target)
  if(KF_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=all -O0 -g0)
  elseif(CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()

# kf_list_test_objects(<target>): writes the target's object files, one a
# line, to <target>.objects beside it, for a sanitizer build that links them
# (the names of unity batches are known only to this build).
function(kf_list_test_objects target)
  file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${target}.objects"
    CONTENT "$<JOIN:$<TARGET_OBJECTS:${target}>,\n>\n")
endfunction()

# kf_test_objects(<target> <out-var>): the plain build's objects of the
# target (its sources and generated moc file), or an empty list when that
# build does not hold all of them.
function(kf_test_objects target out)
  set(${out} "" PARENT_SCOPE)
  if(NOT KF_SANITIZE OR NOT KF_TEST_OBJECTS_FROM)
    return()
  endif()
  set(list "${KF_TEST_OBJECTS_FROM}/tests/${target}.objects")
  if(NOT EXISTS "${list}")
    return()
  endif()
  file(STRINGS "${list}" objects)
  if(NOT objects)
    return()
  endif()
  foreach(o IN LISTS objects)
    if(NOT EXISTS "${o}")
      return()
    endif()
  endforeach()
  set_source_files_properties(${objects} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  set(${out} "${objects}" PARENT_SCOPE)
endfunction()
