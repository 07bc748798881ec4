# The floors of src/, bottom to top, and the static library each one builds. A folder includes
# and links the folders of its own floor and of the floors under it, never one above; each
# library links only the libraries below it, so a definition placed above its users fails to
# link. The include check (check_includes.cmake) and the build (src/, tests/, bench/) read it.
set(QV_FLOORS
  "runtime"
  "core"
  "formats"
  "plot"
  "output"
  "datafiles"
  "stats fitting editing transforms respirometry rhythm calculators thermoreg"
  "scripts"
  "app")
set(QV_FLOOR_LIBRARIES qvruntime qvcore qvformats qvplot qvoutput qvdatafiles qvanalyses qvscripts qvapp)

# The library of the floor that holds `folder`, in `out` (empty for a folder of no floor).
function(qv_floor_library folder out)
  set(result "")
  set(index 0)
  foreach(floor ${QV_FLOORS})
    string(REPLACE " " ";" folders "${floor}")
    if(folder IN_LIST folders)
      list(GET QV_FLOOR_LIBRARIES ${index} result)
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()
