# Writes the .def of the 32-bit import library: every exported function under
# its decorated name (Name@bytes), at its ordinal. The names come from the
# undefined references of an object compiled against the header, so the sizes
# are the compiler's own; the ordinals come from the export list.
#   cmake -DNM=... -DOBJECT=... -DEXPORTS=exports.inc -DOUTPUT=x.def -P stdcall-def.cmake
execute_process(COMMAND ${NM} -u ${OBJECT} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${OBJECT}")
endif()
# "_Name@bytes", or "__imp__Name@bytes" where the reference goes through the import table.
string(REGEX MATCHALL "_ZDS4_[A-Za-z0-9_]+@[0-9]+" references "${symbols}")

file(STRINGS ${EXPORTS} lines REGEX "^ZDS4_EXPORT\\(")
set(def "LIBRARY ZDS4_DLL.dll\nEXPORTS\n")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^ZDS4_EXPORT\\(([0-9]+), *([A-Za-z0-9_]+)\\).*" "\\1;\\2" entry "${line}")
  list(GET entry 0 ordinal)
  list(GET entry 1 name)
  set(decorated "")
  foreach(reference IN LISTS references)
    if(reference MATCHES "^_${name}@([0-9]+)$")
      set(decorated "${name}@${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(NOT decorated)
    message(FATAL_ERROR "${OBJECT} does not reference ${name}: is it declared in ZDS4_DLL.h?")
  endif()
  string(APPEND def "    ${decorated} @${ordinal}\n")
endforeach()
file(WRITE ${OUTPUT} "${def}")
