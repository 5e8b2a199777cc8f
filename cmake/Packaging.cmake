# The Debian package: `cpack -G DEB` in the build folder writes
# velmora_<version>_<arch>.deb with the window, its pictures, desktop entry,
# icons and AppStream data, velmora-calc with its manual page, and the Python
# package velmora in python3's dist-packages.

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora developers")
set(CPACK_PACKAGE_CONTACT "Velmora developers <dev@velmora.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The first line of the package description is CPACK_PACKAGE_DESCRIPTION_SUMMARY.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velmora is open-channel hydraulics: the critical depth, the critical slope
and the normal depth of uniform flow in rectangular, trapezoidal, triangular,
parabolic, U-shaped and circular channels, water-surface profiles between
depths, weirs and gates, surveyed natural and compound sections, river
reaches by the standard step, and weirs, gates, orifices and culverts.
.
The package holds the window (velmora, in simplified Chinese), which shows
the flow at each depth when the pointer rests on a result, and the command
line tool velmora-calc for single cases, CSV batches, inverse problems,
rating tables and drawings. The Python package velmora computes the same
over NumPy arrays.")
# The libraries come from dpkg-shlibdeps; the window's captions are drawn in
# the fonts it substitutes for its Song face (Noto Serif CJK) and its Kai and
# Li faces (AR PL UKai), with AR PL UMing behind the Song face.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, fonts-arphic-uming, fonts-arphic-ukai")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei, qt6-translations-l10n")
if(VELMORA_PYTHON)
  # The module is built for one version of the interpreter, and is of use
  # only with it and NumPy; the window and velmora-calc need neither.
  math(EXPR python_next "${Python_VERSION_MINOR} + 1")
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", python3 (>= ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}), "
                "python3 (<< ${Python_VERSION_MAJOR}.${python_next}), python3-numpy")
  # The examples that spread ensembles, rating curves and flood scenarios
  # over a Dask cluster, with the river and the flood they run on; Dask
  # itself only where they are run.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-distributed")
  install(FILES ${PROJECT_SOURCE_DIR}/docs/examples/ensemble.py ${PROJECT_SOURCE_DIR}/docs/examples/rating_curves.py
                ${PROJECT_SOURCE_DIR}/docs/examples/flood_scenarios.py ${PROJECT_SOURCE_DIR}/docs/examples/dask_cluster.py
                ${PROJECT_SOURCE_DIR}/docs/examples/reach.json
                ${PROJECT_SOURCE_DIR}/docs/examples/flood-h11.json
          DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples COMPONENT python)
endif()

# Debian's copyright file, in the place every package keeps it.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)

if(VELMORA_TESTS)
  # The AppStream data must pass the validator that software centres use.
  find_program(APPSTREAMCLI appstreamcli)
  if(NOT APPSTREAMCLI)
    set(APPSTREAMCLI appstreamcli)  # the test then fails, naming the missing tool
  endif()
  add_test(NAME appstream_metainfo_valid
           COMMAND ${APPSTREAMCLI} validate --no-net --pedantic
                   ${PROJECT_SOURCE_DIR}/packaging/io.velmora.Velmora.metainfo.xml)
  set_tests_properties(appstream_metainfo_valid PROPERTIES LABELS packaging)
  add_test(NAME appstream_workbench_metainfo_valid
           COMMAND ${APPSTREAMCLI} validate --no-net --pedantic
                   ${PROJECT_SOURCE_DIR}/packaging/io.velmora.Workbench.metainfo.xml)
  set_tests_properties(appstream_workbench_metainfo_valid PROPERTIES LABELS packaging)

  add_test(NAME installed_copyright
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                   -DSCRATCH=${PROJECT_BINARY_DIR}/installed-copyright
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckCopyright.cmake)
  set_tests_properties(installed_copyright PROPERTIES LABELS packaging)

  if(VELMORA_GUI)
    # The window's part of the installed layout, installed into a scratch
    # folder and checked there.
    add_test(NAME installed_window_layout
             COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
                     -DSCRATCH=${PROJECT_BINARY_DIR}/installed-window-layout
                     -P ${PROJECT_SOURCE_DIR}/cmake/CheckInstalledWindow.cmake)
    set_tests_properties(installed_window_layout PROPERTIES LABELS packaging)
  endif()
endif()
