# Writes OUTPUT, the C++ table of builtin_terminfo.h, from the build machine's terminfo: each
# of NAMES (';' between them) as infocmp shows it, compiled again by tic into WORK so that the
# entry stands alone (no use= left), its bytes in hex. A name the build machine lacks is left
# out, with a note; the program then knows one type fewer. ALIASES ("name=alias;...") adds a
# name a terminal sets TERM to that the build machine's entry lacks (kitty sets xterm-kitty).
#   cmake -DNAMES="xterm;vt100" -DALIASES="kitty=xterm-kitty" -DOUTPUT=table.cpp -DWORK=dir -P this
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(rows "")
set(count 0)
foreach(name ${NAMES})
  execute_process(COMMAND infocmp -x ${name} OUTPUT_VARIABLE source RESULT_VARIABLE failed
                  ERROR_QUIET)
  if(failed)
    message(STATUS "No terminfo entry for ${name} on this machine: not built in")
    continue()
  endif()
  foreach(alias ${ALIASES})
    string(REPLACE "=" ";" pair "${alias}")
    list(GET pair 0 aliased)
    list(GET pair 1 added)
    if(aliased STREQUAL name AND NOT source MATCHES "(^|\n|\\|)${added}[|,]")
      string(REGEX REPLACE "(^|\n)${name}\\|" "\\1${added}|${name}|" source "${source}")
    endif()
  endforeach()
  file(WRITE ${WORK}/${name}.src "${source}")
  execute_process(COMMAND tic -x -o ${WORK}/compiled ${WORK}/${name}.src RESULT_VARIABLE failed
                  ERROR_QUIET)
  # The names are the header line's fields before the last, which describes the terminal.
  string(REGEX MATCH "(^|\n)([^#\t\n][^\n]*),\n" header "${source}")
  string(STRIP "${CMAKE_MATCH_2}" header)
  string(REPLACE "|" ";" fields "${header}")
  list(LENGTH fields field_count)
  if(field_count GREATER 1)
    list(POP_BACK fields)
  endif()
  list(GET fields 0 primary)
  string(SUBSTRING ${primary} 0 1 letter)
  set(compiled ${WORK}/compiled/${letter}/${primary})
  if(failed OR NOT EXISTS ${compiled})
    message(FATAL_ERROR "tic could not compile the terminfo entry for ${name}")
  endif()
  file(READ ${compiled} bytes HEX)
  string(REGEX REPLACE "(................................................................)"
                       "\\1\"\n     \"" bytes "${bytes}")
  string(JOIN "|" names ${fields})
  string(APPEND rows "    {\"${names}\",\n     \"hex:${bytes}\"},\n")
  math(EXPR count "${count} + 1")
endforeach()
file(WRITE ${OUTPUT}.new
"// Made by platform/terminal/builtin_terminfo.cmake from the build machine's terminfo.
#include \"platform/terminal/builtin_terminfo.h\"

namespace terminal {

const BuiltInTerminfo kBuiltInTerminfo[] = {
${rows}    {\"\", \"\"},  // keeps the table an array when the build machine had none
};
const std::size_t kBuiltInTerminfoCount = ${count};

}  // namespace terminal
")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT}.new ${OUTPUT})
file(REMOVE ${OUTPUT}.new)
