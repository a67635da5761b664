# cmake -DOUTPUT=<file.gz> (-DINPUT=<file> | -DPROGRAM=<executable> -DNAME=... -DSUMMARY=...
#       -DVERSION=... -DSEE_ALSO=... -DAWK_SCRIPT=<help_to_man.awk>) -P Gzip_Doc.cmake
# Writes OUTPUT as gzip -9n makes it (no name, no time: the same text gives the same bytes):
# INPUT compressed, or the manual page that help_to_man.awk makes of PROGRAM's --help.

find_program(GZIP gzip REQUIRED)
if(DEFINED PROGRAM)
  find_program(AWK awk REQUIRED)
  execute_process(
    COMMAND ${PROGRAM} --help
    COMMAND ${AWK} -f ${AWK_SCRIPT} -v name=${NAME} -v summary=${SUMMARY} -v version=${VERSION}
                   -v see_also=${SEE_ALSO}
    COMMAND ${GZIP} -9n
    OUTPUT_FILE ${OUTPUT}
    RESULTS_VARIABLE results)
else()
  execute_process(COMMAND ${GZIP} -9n INPUT_FILE ${INPUT} OUTPUT_FILE ${OUTPUT}
                  RESULTS_VARIABLE results)
endif()
foreach(result ${results})
  if(NOT result EQUAL 0)
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "${OUTPUT} could not be made: ${results}")
  endif()
endforeach()
