# Resources of the main window's theme, made at build time: the indicator
# pictures of check boxes and combo boxes, drawn by kf_themeimagegen, and the
# main style sheet src/mainwindow/theme/resources/style_flat.css.
# kf_theme_resources(<var>) sets <var> to the generated resource source.
function(kf_theme_resources out)
  set(gen ${CMAKE_CURRENT_BINARY_DIR}/theme_resources)
  file(MAKE_DIRECTORY ${gen})
  set(sheet ${PROJECT_SOURCE_DIR}/src/mainwindow/theme/resources/style_flat.css)
  add_executable(kf_themeimagegen ${PROJECT_SOURCE_DIR}/src/mainwindow/theme/tools/themeimagegen.cpp)
  target_link_libraries(kf_themeimagegen PRIVATE Qt6::Gui)
  add_custom_command(OUTPUT ${gen}/theme_resources.qrc
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:kf_themeimagegen> ${gen} ${sheet}
    DEPENDS kf_themeimagegen
    COMMENT "Drawing the theme's indicator pictures" VERBATIM)
  add_custom_command(OUTPUT ${gen}/qrc_theme_resources.cpp
    COMMAND Qt6::rcc --name theme_resources -o ${gen}/qrc_theme_resources.cpp ${gen}/theme_resources.qrc
    DEPENDS ${gen}/theme_resources.qrc ${sheet}
    WORKING_DIRECTORY ${gen})
  set_source_files_properties(${gen}/qrc_theme_resources.cpp PROPERTIES SKIP_AUTOGEN ON GENERATED ON)
  set(${out} ${gen}/qrc_theme_resources.cpp PARENT_SCOPE)
endfunction()
