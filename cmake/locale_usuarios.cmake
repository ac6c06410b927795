# Makes the users' locale (es_AR.UTF-8) with localedef into DESTINO, unless
# it is there already: the tests reach it through LOCPATH, and nothing of the
# system changes. Without localedef or its sources (Debian's package
# `locales`) it says so and the build goes on; the tests that need it skip.
set(salida "${DESTINO}/es_AR.UTF-8")
if(EXISTS "${salida}/LC_NUMERIC")
  return()
endif()
find_program(LOCALEDEF localedef)
if(NOT LOCALEDEF)
  message(WARNING "localedef not found: es_AR.UTF-8 not made in ${DESTINO}")
  return()
endif()
file(MAKE_DIRECTORY "${DESTINO}")
execute_process(COMMAND "${LOCALEDEF}" -i es_AR -f UTF-8 "${salida}"
                RESULT_VARIABLE resultado OUTPUT_QUIET ERROR_VARIABLE errores)
if(NOT EXISTS "${salida}/LC_NUMERIC")
  message(WARNING "localedef could not make es_AR.UTF-8 in ${DESTINO} (${resultado}): ${errores}")
endif()
