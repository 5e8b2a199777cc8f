# Fails when a file of the program includes from a layer above its own, or
# when a front-end includes another front-end's files. The layers, lowest
# first: engine; analysis; io and render (neither takes from the other); the
# front-ends cli, ui, workbench and python. A benchmark (a bench/ folder) may
# time one front-end against another and is not held to it.
#   cmake -DROOT=<tree> -P check_includes.cmake

set(layer_engine 0)
set(layer_analysis 1)
set(layer_io 2)
set(layer_render 2)
set(layer_cli 3)
set(layer_ui 3)
set(layer_workbench 3)
set(layer_python 3)

set(count 0)
foreach(dir engine analysis io render cli ui workbench python)
  if(NOT IS_DIRECTORY ${ROOT}/${dir})
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.hpp ${ROOT}/${dir}/*.cpp)
  list(SORT files)
  foreach(file ${files})
    if(file MATCHES "/bench/")
      continue()
    endif()
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      # a generated header ("version.h") or a library's own is no layer of ours
      if(NOT included MATCHES "^([^/]+)/")
        continue()
      endif()
      set(top ${CMAKE_MATCH_1})
      if(top STREQUAL dir OR NOT DEFINED layer_${top})
        continue()
      endif()
      if(NOT layer_${top} LESS layer_${dir})
        message("${file}: includes ${included}")
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(count GREATER 0)
  message(FATAL_ERROR "${count} includes reach a layer above their own or another front-end")
endif()
