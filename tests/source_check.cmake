# Fails when a source or build file under DIRS (a ;-list of folders) has a
# line matching PATTERN, listing each such line; files whose path matches
# EXCEPT (when given) are not read. WHAT names what the lines do wrong.
# Run with -DROOT=<source tree> and the variables above.
set(found "")
foreach(dir ${DIRS})
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp
       ${ROOT}/${dir}/CMakeLists.txt)
  foreach(source ${sources})
    if(EXCEPT AND source MATCHES "${EXCEPT}")
      continue()
    endif()
    file(STRINGS ${ROOT}/${source} lines REGEX "${PATTERN}")
    foreach(line ${lines})
      string(STRIP "${line}" line)
      string(APPEND found "  ${source}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "${WHAT}:\n${found}")
endif()
