# Installs the build's files that belong to no component into a scratch
# prefix and checks that Debian's copyright file is where packages keep it,
# and that the licence it states is word for word the one in LICENSE.
#   cmake -DBUILD_DIR=<build> -DSOURCE_DIR=<source> -DSCRATCH=<folder> -P CheckCopyright.cmake

file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component Unspecified --prefix ${SCRATCH}/usr
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "installing failed: ${status}")
endif()
set(installed ${SCRATCH}/usr/share/doc/velmora/copyright)
if(NOT EXISTS ${installed})
  message(FATAL_ERROR "no usr/share/doc/velmora/copyright")
endif()

# The words of the licence: from "Permission" on, without the indentation
# and the "." lines that mark paragraphs in the copyright format.
function(licence_words path out)
  file(READ ${path} text)
  string(FIND "${text}" "Permission is hereby granted" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${path} states no MIT licence")
  endif()
  string(SUBSTRING "${text}" ${start} -1 text)
  string(REGEX REPLACE "\n \\.\n" "\n" text "${text}")
  string(REGEX REPLACE "[ \n]+" " " text "${text}")
  string(STRIP "${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
licence_words(${SOURCE_DIR}/LICENSE licence)
licence_words(${installed} stated)
if(NOT licence STREQUAL stated)
  message(FATAL_ERROR "the copyright file's licence differs from LICENSE")
endif()
file(READ ${installed} copyright)
if(NOT copyright MATCHES "\nCopyright: 2026 Velmora developers\n" OR NOT copyright MATCHES "\nLicense: Expat\n")
  message(FATAL_ERROR "the copyright file does not name the holders and the licence")
endif()
file(REMOVE_RECURSE ${SCRATCH})
message(STATUS "copyright file is as expected")
