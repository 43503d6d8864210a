# Resources of the widget library, made at build time:
# - the cursor pictures, drawn by the generator program kf_cursorgen;
# - the icon theme "silk", built from the Debian package famfamfam-silk
#   through the mapping table src/gui/resources/silk_icons.txt.
# kf_gui_resources(<var>) sets <var> to the generated resource sources.
# Test drives the widget tests (mouse and key events).
find_package(Qt6 REQUIRED COMPONENTS PrintSupport Test GLOBAL)

function(kf_gui_resources out)
  set(gen ${CMAKE_CURRENT_BINARY_DIR}/gui_resources)
  file(MAKE_DIRECTORY ${gen})

  add_executable(kf_cursorgen ${PROJECT_SOURCE_DIR}/src/gui/tools/cursorgen.cpp)
  target_link_libraries(kf_cursorgen PRIVATE Qt6::Gui)
  add_custom_command(OUTPUT ${gen}/cursors.qrc
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:kf_cursorgen> ${gen}
    DEPENDS kf_cursorgen
    COMMENT "Drawing the cursor pictures" VERBATIM)
  add_custom_command(OUTPUT ${gen}/qrc_cursors.cpp
    COMMAND Qt6::rcc --name cursors -o ${gen}/qrc_cursors.cpp ${gen}/cursors.qrc
    DEPENDS ${gen}/cursors.qrc
    WORKING_DIRECTORY ${gen})

  set(table ${PROJECT_SOURCE_DIR}/src/gui/resources/silk_icons.txt)
  set(required ${PROJECT_SOURCE_DIR}/src/gui/resources/silk_required.txt)
  find_path(KF_SILK_DIR help.png PATHS /usr/share/icons/silk/16x16 NO_DEFAULT_PATH)
  if(NOT KF_SILK_DIR)
    message(FATAL_ERROR "famfamfam-silk is not installed (bash scripts/kf.sh deps): the program's icons come from it")
  endif()
  add_custom_command(OUTPUT ${gen}/silk_icons.qrc ${gen}/icons/silk/index.theme
    COMMAND ${CMAKE_COMMAND} -DTABLE=${table} -DREQUIRED=${required} -DSILK_DIR=${KF_SILK_DIR} -DOUT=${gen}
            -P ${PROJECT_SOURCE_DIR}/cmake/SilkTheme.cmake
    DEPENDS ${table} ${required} ${PROJECT_SOURCE_DIR}/cmake/SilkTheme.cmake
    COMMENT "Building the silk icon theme" VERBATIM)
  add_custom_command(OUTPUT ${gen}/qrc_silk_icons.cpp
    COMMAND Qt6::rcc --name silk_icons -o ${gen}/qrc_silk_icons.cpp ${gen}/silk_icons.qrc
    DEPENDS ${gen}/silk_icons.qrc ${gen}/icons/silk/index.theme ${table}
    WORKING_DIRECTORY ${gen})
  set_source_files_properties(${gen}/qrc_cursors.cpp ${gen}/qrc_silk_icons.cpp
    PROPERTIES SKIP_AUTOGEN ON GENERATED ON)
  set(${out} ${gen}/qrc_cursors.cpp ${gen}/qrc_silk_icons.cpp PARENT_SCOPE)
endfunction()
