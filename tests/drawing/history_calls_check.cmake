# A drawing's history changes only through its session, so that the journal
# a file keeps never falls out of step with the engine: outside
# drawing/drawing_session.*, no product source calls the engine's history
# calls or holds a store handle of the engine's C++ layer.
# Run with -DROOT=<source tree>.
set(calls "Txn(Begin|Commit|Cancel|Undo|Redo|FlushHistory)[ \t]*\\(|quillo::(Store|Transaction)")
set(found "")
foreach(dir drawing view shell driver)
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
  foreach(source ${sources})
    if(source MATCHES "^drawing/drawing_session\\.")
      continue()
    endif()
    file(STRINGS ${ROOT}/${source} lines REGEX "${calls}")
    foreach(line ${lines})
      string(STRIP "${line}" line)
      string(APPEND found "  ${source}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "History calls outside the drawing's session:\n${found}")
endif()
