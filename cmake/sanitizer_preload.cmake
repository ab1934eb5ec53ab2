# The environment a program that is not itself instrumented (python3, mono)
# needs to load the instrumented library: the sanitizer runtimes preloaded,
# leaks not checked (the interpreter's own are not ours). Appends to OUT;
# further AddressSanitizer options may follow (a runtime that handles its own
# faults, as Mono does, wants handle_segv=0).
function(zds4_sanitizer_environment out)
  if(NOT ZDS4_SANITIZE)
    return()
  endif()
  set(preload "")
  foreach(runtime libasan.so libubsan.so)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(EXISTS "${path}")
      list(APPEND preload "${path}")
    endif()
  endforeach()
  list(JOIN preload ":" preload)
  set(${out} ${${out}} "LD_PRELOAD=${preload}" "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0${ARGN}"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1" PARENT_SCOPE)
endfunction()
