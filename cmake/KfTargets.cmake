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
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${A_LIBS})
  kf_precompile(${target}
    <QtCore/QString> <QtCore/QByteArray> <QtCore/QVector> <vector> <cmath> <cstring> <cstdint> <algorithm>)
endfunction()

# kf_add_test_area(<name> DIRS <dir>... LIBS <lib>...)
# One test executable per library, over the folders of tests/ that mirror
# its source folders, discovered by CTest. Folders that do not exist yet add
# nothing; without any test source no program is made.
function(kf_add_test_area name)
  cmake_parse_arguments(A "" "" "DIRS;LIBS" ${ARGN})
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
  kf_test_objects(${name} "${srcs}" objects)
  if(objects)
    add_executable(${name} ${objects})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  else()
    add_executable(${name} ${srcs})
    kf_plain_test_code(${name})
    if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
      kf_precompile(${name} ${KF_TEST_PCH_HEADERS})
    else()
      target_precompile_headers(${name} REUSE_FROM kf_testsupport)
    endif()
  endif()
  target_link_libraries(${name} PRIVATE kf_testsupport ${A_LIBS} GTest::gtest)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KF_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output"
    TIMEOUT 600)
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

# kf_test_objects(<target> <sources> <out-var>): the plain build's objects of
# the target's sources and generated moc file, or an empty list.
function(kf_test_objects target srcs out)
  set(${out} "" PARENT_SCOPE)
  if(NOT KF_SANITIZE OR NOT KF_TEST_OBJECTS_FROM)
    return()
  endif()
  set(dir "${KF_TEST_OBJECTS_FROM}/tests/CMakeFiles/${target}.dir")
  set(objects "${dir}/${target}_autogen/mocs_compilation.cpp.o")
  foreach(src IN LISTS srcs)
    if(src MATCHES "\\.cpp$")
      file(RELATIVE_PATH rel "${CMAKE_CURRENT_SOURCE_DIR}" "${src}")
      list(APPEND objects "${dir}/${rel}.o")
    endif()
  endforeach()
  foreach(o IN LISTS objects)
    if(NOT EXISTS "${o}")
      return()
    endif()
  endforeach()
  set_source_files_properties(${objects} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  set(${out} "${objects}" PARENT_SCOPE)
endfunction()
