# Installs the window's part of a build into a scratch prefix and checks that
# the program finds its section pictures the way it looks for them: in the
# folder of the real program, which the link in bin/ leads to.
#   cmake -DBUILD_DIR=<build> -DSCRATCH=<folder> -P CheckInstalledWindow.cmake

file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component window --prefix ${SCRATCH}/usr
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "installing the window failed: ${status}")
endif()

set(failures "")
macro(fail what)
  string(APPEND failures "\n  ${what}")
endmacro()

set(link ${SCRATCH}/usr/bin/velmora)
if(NOT IS_SYMLINK ${link})
  fail("usr/bin/velmora is not a link")
else()
  file(READ_SYMLINK ${link} target)
  if(IS_ABSOLUTE "${target}")
    fail("the link is absolute: ${target}")
  endif()
endif()
file(REAL_PATH ${link} program)
if(NOT program STREQUAL "${SCRATCH}/usr/lib/velmora/velmora")
  fail("the link leads to ${program}")
endif()
if(NOT EXISTS ${program} OR IS_DIRECTORY ${program})
  fail("no program at ${program}")
endif()
get_filename_component(program_dir ${program} DIRECTORY)
foreach(n 2 3 4 5 6)
  if(NOT EXISTS ${program_dir}/SX${n}.gif)
    fail("SX${n}.gif is not beside the program")
  endif()
endforeach()
file(GLOB stray_pictures ${SCRATCH}/usr/bin/*.gif)
if(stray_pictures)
  fail("pictures in usr/bin: ${stray_pictures}")
endif()

set(share ${SCRATCH}/usr/share)
foreach(file applications/velmora.desktop metainfo/io.velmora.Velmora.metainfo.xml
             icons/hicolor/16x16/apps/velmora.png icons/hicolor/32x32/apps/velmora.png
             icons/hicolor/48x48/apps/velmora.png icons/hicolor/scalable/apps/velmora.svg)
  if(NOT EXISTS ${share}/${file})
    fail("no share/${file}")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "installed layout:${failures}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
message(STATUS "installed layout is as expected")
