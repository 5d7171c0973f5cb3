# Writes OUTPUT = the bytes of IMAGE followed by the bytes of STREAM, executable.
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${IMAGE} ${STREAM} OUTPUT_FILE ${OUTPUT}.part
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not append ${STREAM} to ${IMAGE}")
endif()
file(CHMOD ${OUTPUT}.part PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(RENAME ${OUTPUT}.part ${OUTPUT})
