# cmake -DMACRO=XPLM_API|WIDGET_API -DDLL=<name>.dll -DHEADERS=<h1>,<h2>,... -DOUTPUT=<file.def>
#       [-DFORWARD=<module>] -P make-def.cmake
# Writes a module-definition file naming DLL and every function that one of HEADERS
# declares with MACRO ("XPLM_API int XPLMGetDatai(...)"). Fails when there is none, which
# would mean the headers were not what this step expects. With FORWARD, each function is
# forwarded to the same name in the DLL <module>.
foreach(var IN ITEMS MACRO DLL HEADERS OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make-def.cmake: -D${var}=... is missing")
  endif()
endforeach()

string(REPLACE "," ";" headers "${HEADERS}")
set(names)
foreach(header IN LISTS headers)
  file(STRINGS ${header} lines REGEX "^[ \t]*${MACRO}[ \t]")
  foreach(line IN LISTS lines)
    # The name is the last identifier before the first parenthesis.
    if(line MATCHES "^[ \t]*${MACRO}[ \t][^(]*[^A-Za-z0-9_]([A-Za-z_][A-Za-z0-9_]*)[ \t]*\\(")
      list(APPEND names ${CMAKE_MATCH_1})
    else()
      message(FATAL_ERROR "make-def.cmake: can't read a function name in ${header}: '${line}'")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
list(LENGTH names count)
if(count EQUAL 0)
  message(FATAL_ERROR "make-def.cmake: no ${MACRO} function in ${HEADERS}")
endif()

set(text "LIBRARY ${DLL}\nEXPORTS\n")
foreach(name IN LISTS names)
  if(FORWARD)
    string(APPEND text "  ${name} = ${FORWARD}.${name}\n")
  else()
    string(APPEND text "  ${name}\n")
  endif()
endforeach()
file(WRITE ${OUTPUT}.tmp "${text}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
