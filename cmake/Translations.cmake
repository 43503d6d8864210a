# Translations: translations/halvane_<locale>.ts compiled with lrelease into
# translations/ next to the program and next to the test programs, so that
# both load them the same way. lrelease and lupdate come with the Debian
# package qt6-l10n-tools.
find_program(KF_LRELEASE NAMES lrelease lrelease-qt6 HINTS /usr/lib/qt6/bin REQUIRED)
find_program(KF_LUPDATE NAMES lupdate lupdate-qt6 HINTS /usr/lib/qt6/bin REQUIRED)

file(GLOB kf_ts_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/translations/*.ts)
set(kf_qm_files)
foreach(ts IN LISTS kf_ts_files)
  get_filename_component(base ${ts} NAME_WE)
  set(program_qm ${CMAKE_BINARY_DIR}/src/translations/${base}.qm)
  set(test_qm ${CMAKE_BINARY_DIR}/tests/translations/${base}.qm)
  add_custom_command(OUTPUT ${program_qm} ${test_qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/src/translations ${CMAKE_BINARY_DIR}/tests/translations
    COMMAND ${KF_LRELEASE} -silent ${ts} -qm ${program_qm}
    COMMAND ${CMAKE_COMMAND} -E copy ${program_qm} ${test_qm}
    DEPENDS ${ts}
    COMMENT "Compiling the translation ${base}" VERBATIM)
  list(APPEND kf_qm_files ${program_qm} ${test_qm})
endforeach()
add_custom_target(kf_translations ALL DEPENDS ${kf_qm_files})
