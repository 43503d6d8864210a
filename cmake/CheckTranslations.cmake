# Fails when a translatable text of the sources has no finished translation
# in the given translation file. Called as a script:
#   cmake -DLUPDATE=... -DTS=halvane_en_GB.ts -DSRC=src -DWORK=dir -P CheckTranslations.cmake
file(MAKE_DIRECTORY ${WORK})
get_filename_component(name ${TS} NAME)
configure_file(${TS} ${WORK}/${name} COPYONLY)
execute_process(COMMAND ${LUPDATE} -silent -locations none -no-obsolete ${SRC} -ts ${WORK}/${name}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lupdate failed: ${out}${err}")
endif()
file(READ ${WORK}/${name} content)
string(REGEX MATCHALL "<source>[^<]*</source>[ \t\r\n]*<translation type=\"unfinished\"" missing "${content}")
list(LENGTH missing count)
if(count GREATER 0)
  set(list "")
  foreach(m IN LISTS missing)
    string(REGEX REPLACE "<source>([^<]*)</source>.*" "\\1" text "${m}")
    string(APPEND list "\n  ${text}")
  endforeach()
  message(FATAL_ERROR "${count} text(s) of the sources have no translation in ${name} "
                      "(scripts/translations.py update, then translate them):${list}")
endif()
message(STATUS "${name}: every text of the sources is translated")
