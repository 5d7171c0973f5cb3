# Writes OUTPUT, the Debian copyright file: TEMPLATE with the licence texts filled in, the
# project's own from LICENSE and the Terminus Font's from the font package's own record.
#   -DTEMPLATE= -DOUTPUT= -DLICENSE= -DFONT_COPYRIGHT=
# The body of a licence as a copyright file's field: one space in front, " ." for a blank.
function(field_text text out)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text " ${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ ${LICENSE} expat)
# The permission and the disclaimer: what follows the copyright line.
string(REGEX REPLACE "^.*Copyright [^\n]*\n+" "" expat "${expat}")
field_text("${expat}" EXPAT_TEXT)

execute_process(COMMAND gzip -dc ${FONT_COPYRIGHT} OUTPUT_VARIABLE fonts RESULT_VARIABLE result)
string(FIND "${fonts}" "SIL OPEN FONT LICENSE Version 1.1" begin)
string(FIND "${fonts}" "OTHER DEALINGS IN THE FONT SOFTWARE." end)
if(NOT result EQUAL 0 OR begin EQUAL -1 OR end EQUAL -1)
  message(FATAL_ERROR "The Terminus Font's licence is not in ${FONT_COPYRIGHT}: install the "
                      "Debian package console-setup-linux with its documentation")
endif()
string(LENGTH "OTHER DEALINGS IN THE FONT SOFTWARE." last_line)
math(EXPR length "${end} + ${last_line} - ${begin}")
string(SUBSTRING "${fonts}" ${begin} ${length} ofl)
string(REGEX REPLACE "\n-+\n" "\n" ofl "${ofl}")
field_text("${ofl}" OFL_TEXT)

configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
