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
  target_precompile_headers(${target} PRIVATE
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
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE kf_testsupport ${A_LIBS} GTest::gtest)
  target_precompile_headers(${name} REUSE_FROM kf_testsupport)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KF_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output"
    TIMEOUT 600)
endfunction()
