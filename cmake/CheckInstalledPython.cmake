# Installs the Python part of a build into a scratch prefix and imports the
# package from there, the way Debian's python3 finds it in dist-packages.
#   cmake -DBUILD_DIR=<build> -DSCRATCH=<folder> -DPYTHON=<python3> -DPACKAGE_DIR=<dir below the prefix>
#         -P CheckInstalledPython.cmake

file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component python --prefix ${SCRATCH}/usr
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "installing the Python package failed: ${status}")
endif()

set(site ${SCRATCH}/usr/${PACKAGE_DIR})
get_filename_component(site ${site} DIRECTORY)
file(GLOB installed RELATIVE ${site} ${site}/velmora/*)
list(SORT installed)
list(LENGTH installed count)
if(NOT count EQUAL 4 OR NOT installed MATCHES
   "velmora/__init__.py;velmora/_core\\.cpython-[^;]*\\.so;velmora/_core\\.pyi;velmora/py\\.typed$")
  message(FATAL_ERROR "installed package: ${installed}")
endif()

# the scratch site alone on the path, run from the scratch folder, so that the
# build tree's copy cannot answer
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${site} PYTHONDONTWRITEBYTECODE=1
          ${PYTHON} -c "import sys, velmora
assert velmora.__file__.startswith('${site}/'), velmora.__file__
r = velmora.depths('rect', [10, 0], 0.014, 2, 0.001, texts=True)
assert list(r.texts.h0) == ['2.7263', ''], r
assert velmora.error_message(r.error[1], 'zh') == velmora.error_message(velmora.ErrorKind.ZERO_DISCHARGE, 'zh')
assert velmora.__version__ == '${VERSION}', velmora.__version__
print(velmora.__file__)"
  WORKING_DIRECTORY ${SCRATCH}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "import velmora from the installed layout failed:\n${out}${err}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
message(STATUS "velmora imports from the installed layout: ${out}")
