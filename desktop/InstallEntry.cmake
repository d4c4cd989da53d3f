# One program's launcher in bin/ and its desktop entry, run by the install
# step with QV_PROGRAM (the installed program), QV_BIN (bin/ under DESTDIR
# and the prefix), QV_LAUNCHER (its name), QV_LAUNCHER_TEMPLATE (a script
# for a program that needs arguments, else empty: a link does),
# QV_ENTRY_TEMPLATE and QV_ENTRY (the desktop entry to write).
file(MAKE_DIRECTORY "${QV_BIN}")
if(QV_LAUNCHER_TEMPLATE)
  # The program's path for sh, in single quotes, each quote of its own
  # written '\''.
  string(REPLACE "'" "'\\''" quoted "${QV_PROGRAM}")
  set(QV_PROGRAM_QUOTED "'${quoted}'")
  file(REMOVE "${QV_BIN}/${QV_LAUNCHER}")
  configure_file("${QV_LAUNCHER_TEMPLATE}" "${QV_BIN}/${QV_LAUNCHER}" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
else()
  file(CREATE_LINK "${QV_PROGRAM}" "${QV_BIN}/${QV_LAUNCHER}" SYMBOLIC)
endif()
message(STATUS "Installing: ${QV_BIN}/${QV_LAUNCHER}")
# The program's path as an Exec value: in double quotes, where a backslash
# escapes each of " ` $ and itself; then each backslash doubled, as the
# value's own escapes undo first; and "%" doubled, no field code.
string(REPLACE "\\" "\\\\" exec "${QV_PROGRAM}")
foreach(reserved "\"" "`" "$")
  string(REPLACE "${reserved}" "\\${reserved}" exec "${exec}")
endforeach()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(QV_PROGRAM_EXEC "\"${exec}\"")
configure_file("${QV_ENTRY_TEMPLATE}" "${QV_ENTRY}" @ONLY)
message(STATUS "Installing: ${QV_ENTRY}")
