# Usage: cmake -DROOT=<tree> -P check_layering.cmake
# Fails when a file of a layer includes a header of a layer it may not use.
# <tree>/src/<layer>/..., <tree>/backend/... and <tree>/guard/... are scanned, and the fuzz targets of each
# layer (<tree>/fuzz/<layer>/...); includes are written from src/ ("model/x.h") or from the
# root for the backend and the guard ("backend/x.h").
if(NOT ROOT)
  message(FATAL_ERROR "ROOT not set")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

set(violations "")
foreach(layer IN LISTS ZENTAVO_LAYERS)
  if(layer STREQUAL "backend" OR layer STREQUAL "guard")
    set(dir "${ROOT}/${layer}")
  else()
    set(dir "${ROOT}/src/${layer}")
  endif()
  file(GLOB_RECURSE files "${dir}/*.h" "${dir}/*.cpp" "${ROOT}/fuzz/${layer}/*.h" "${ROOT}/fuzz/${layer}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" inc "${line}")
      string(REGEX MATCH "^[^/]+" first "${inc}")
      if(NOT first OR first STREQUAL inc)
        continue() # a same-folder include
      endif()
      list(FIND ZENTAVO_LAYERS "${first}" known)
      if(known EQUAL -1)
        continue() # not a layer of ours
      endif()
      list(FIND ZENTAVO_ALLOWED_${layer} "${first}" ok)
      if(ok EQUAL -1)
        file(RELATIVE_PATH rel "${ROOT}" "${f}")
        list(APPEND violations "${rel}: layer '${layer}' includes '${inc}'")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "Layering violations:\n${text}")
endif()
message(STATUS "layering ok")
