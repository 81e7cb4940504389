# What ships and what measures stands on no test: no source or build file
# outside tests/ names a file or folder under tests/.
# Run with -DROOT=<source tree>.
set(found "")
foreach(dir bench driver drawing engine heap platform shapes shell view)
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp
       ${ROOT}/${dir}/CMakeLists.txt)
  foreach(source ${sources})
    file(STRINGS ${ROOT}/${source} lines REGEX "[\"/ ]tests/")
    foreach(line ${lines})
      string(STRIP "${line}" line)
      string(APPEND found "  ${source}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Product and benchmark sources reaching into tests/:\n${found}")
endif()
