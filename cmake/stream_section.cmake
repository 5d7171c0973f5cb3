# Writes OUTPUT = IMAGE with the bytes of STREAM in a section of its own (SECTION), executable.
# The section is not loaded, so the stream costs no memory, and strip keeps it.
execute_process(COMMAND ${OBJCOPY} --add-section ${SECTION}=${STREAM} ${IMAGE} ${OUTPUT}.part
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not add ${STREAM} to ${IMAGE} as its ${SECTION} section")
endif()
file(CHMOD ${OUTPUT}.part PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(RENAME ${OUTPUT}.part ${OUTPUT})
