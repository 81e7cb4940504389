# Fails unless LIBRARY's dynamic symbols of its own are exactly DrawDllInit and
# every library it needs belongs to the C and C++ runtimes.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^ \n]+\n" names "${symbols}")
list(TRANSFORM names STRIP)
if(NOT names STREQUAL "DrawDllInit")
  message(FATAL_ERROR "exported: ${names}")
endif()

execute_process(COMMAND ${READELF} -d ${LIBRARY}
  OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
foreach(entry IN LISTS needed)
  if(NOT entry MATCHES "\\[(libstdc\\+\\+|libm|libgcc_s|libc)\\.so")
    message(FATAL_ERROR "needs ${entry}")
  endif()
endforeach()
