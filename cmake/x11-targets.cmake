# The native X11 program on the same engine: x11/*.cpp with the artwork embedded at build
# time, FLTK linked statically, and its tests under the display the caller provides.
find_package(X11 REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_library(MOONY_FLTK_STATIC NAMES libfltk.a REQUIRED)
find_library(MOONY_INIH NAMES libinih.a inih REQUIRED)
find_library(MOONY_XFT Xft REQUIRED)
find_library(MOONY_FONTCONFIG fontconfig REQUIRED)

# The committed bitmaps and cursors as pixel arrays, named by their resource ids.
set(MOONY_ART_INPUTS
    IDB_SPRITES=${CMAKE_SOURCE_DIR}/resources/sprites.bmp
    IDB_SILHOUETTE=${CMAKE_SOURCE_DIR}/resources/silhouette.bmp
    IDB_LOGO=${CMAKE_SOURCE_DIR}/resources/logo.bmp
    IDB_FILM_FRAME=${CMAKE_SOURCE_DIR}/resources/film_frame.bmp
    IDB_PERFORATION=${CMAKE_SOURCE_DIR}/resources/perforation.bmp
    IDB_PORTRAIT=${CMAKE_SOURCE_DIR}/resources/portrait.bmp
    IDC_CAT=${CMAKE_SOURCE_DIR}/resources/cat.cur
    IDC_GRAB=${CMAKE_SOURCE_DIR}/resources/grab.cur)
set(MOONY_ART_FILES)
foreach(input ${MOONY_ART_INPUTS})
  string(REGEX REPLACE "^[^=]*=" "" file ${input})
  list(APPEND MOONY_ART_FILES ${file})
endforeach()
set(MOONY_ART_SOURCE ${CMAKE_BINARY_DIR}/generated/x11_artwork_data.cpp)
add_custom_command(
  OUTPUT ${MOONY_ART_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/embed-artwork ${MOONY_ART_SOURCE} ${MOONY_ART_INPUTS}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/embed-artwork ${MOONY_ART_FILES}
  COMMENT "Embedding the artwork"
  VERBATIM)

file(GLOB MOONY_X11_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/x11/*.cpp)
add_executable(moony-paws-x11 ${MOONY_X11_SOURCES} ${MOONY_ART_SOURCE})
target_include_directories(moony-paws-x11 PRIVATE ${CMAKE_SOURCE_DIR} ${X11_INCLUDE_DIR})
# FLTK linked statically, with the X libraries it and the pet window need; the UI harness
# links the same.
set(MOONY_X11_LINK ${MOONY_FLTK_STATIC}
  ${X11_Xrender_LIB} ${X11_Xcursor_LIB} ${X11_Xfixes_LIB} ${X11_Xext_LIB} ${MOONY_XFT}
  ${MOONY_FONTCONFIG} ${X11_Xinerama_LIB} ${X11_Xrandr_LIB} ${X11_X11_LIB} pthread m dl)
target_link_libraries(moony-paws-x11 PRIVATE moony_core ${MOONY_INIH} ${MOONY_X11_LINK})
# The few parts of the C++ runtime it uses linked in: the shared libstdc++ would put about
# 0.9 MB more in its resident memory (scripts/measure-cost-x11).
target_link_options(moony-paws-x11 PRIVATE -static-libstdc++ -static-libgcc)

# The simulator, so that the tests compare the program with it from this one build.
file(GLOB SIM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/sim/*.cpp)
add_executable(moony-paws-sim ${SIM_SOURCES})
target_link_libraries(moony-paws-sim PRIVATE moony_core)

# The tests drive the real program with real X input on $DISPLAY (scripts/test starts a
# private Xvfb for them).
add_test(NAME x11_program COMMAND ${CMAKE_SOURCE_DIR}/tests/x11/run)
set_tests_properties(x11_program PROPERTIES ENVIRONMENT "MOONY_X11_BUILD=${CMAKE_BINARY_DIR}"
                     TIMEOUT 900)
# The settings file, on its own with stand-ins for the display and the message box. Built
# only where GoogleTest is, so that the program builds on a machine without it.
find_package(GTest)
if(GTest_FOUND)
  add_executable(x11_settings_tests ${CMAKE_SOURCE_DIR}/tests/x11/test_settings_store.cpp
                 ${CMAKE_SOURCE_DIR}/x11/settings_store.cpp)
  target_include_directories(x11_settings_tests PRIVATE ${CMAKE_SOURCE_DIR} ${X11_INCLUDE_DIR})
  target_link_libraries(x11_settings_tests PRIVATE moony_core ${MOONY_INIH} GTest::gtest_main)
  add_test(NAME x11_settings COMMAND x11_settings_tests)
else()
  message(STATUS "GoogleTest not found: the X11 settings tests are not built")
endif()

add_test(NAME layer_rule COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/check-layers ${CMAKE_SOURCE_DIR})

include(cmake/x11-ui-harness.cmake OPTIONAL)

# The cost floor scripts/measure-cost-x11 measures beside the program: Xlib and XShape only.
add_executable(x11-floor ${CMAKE_SOURCE_DIR}/tools/x11/floor.cpp)
target_include_directories(x11-floor PRIVATE ${X11_INCLUDE_DIR})
target_link_libraries(x11-floor PRIVATE ${X11_Xext_LIB} ${X11_X11_LIB})

# The .deb (cpack --config build/x11/CPackConfig.cmake, or scripts/package-deb): the program
# as /usr/bin/moony-paws, stripped; its desktop entry; and the icon in the hicolor theme as
# PNGs converted from the Windows icon at build time.
set(MOONY_DEB_STAGE ${CMAKE_BINARY_DIR}/deb-files)
set(MOONY_DEB_ICON_SIZES 16 32 48)
set(MOONY_DEB_ICONS)
foreach(size ${MOONY_DEB_ICON_SIZES})
  list(APPEND MOONY_DEB_ICONS ${MOONY_DEB_STAGE}/icons/${size}x${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${MOONY_DEB_ICONS}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/icon-png
          ${CMAKE_SOURCE_DIR}/resources/moony-paws.ico ${MOONY_DEB_STAGE}/icons
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/icon-png ${CMAKE_SOURCE_DIR}/resources/moony-paws.ico
  COMMENT "Converting the icon for the hicolor theme"
  VERBATIM)
add_custom_command(
  OUTPUT ${MOONY_DEB_STAGE}/moony-paws
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MOONY_DEB_STAGE}
  COMMAND ${CMAKE_STRIP} --strip-all -o ${MOONY_DEB_STAGE}/moony-paws $<TARGET_FILE:moony-paws-x11>
  DEPENDS moony-paws-x11
  COMMENT "Stripping the program for the package"
  VERBATIM)
add_custom_target(moony-paws-deb-files ALL
  DEPENDS ${MOONY_DEB_ICONS} ${MOONY_DEB_STAGE}/moony-paws)

install(PROGRAMS ${MOONY_DEB_STAGE}/moony-paws DESTINATION bin)
install(FILES ${CMAKE_SOURCE_DIR}/resources/moony-paws.desktop DESTINATION share/applications)
foreach(size ${MOONY_DEB_ICON_SIZES})
  install(FILES ${MOONY_DEB_STAGE}/icons/${size}x${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME moony-paws.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/moony-paws RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME moony-paws)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Moony Paws")
set(CPACK_PACKAGE_CONTACT "Moony Paws developer <dev@moony-paws.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Moony Paws, a cat that lives on your desktop")
set(CPACK_PACKAGE_DESCRIPTION
    "An animated cat in a small shaped window that sits, walks, runs, climbs, grooms and sleeps on the desktop; pick it up with the mouse and carry it anywhere. The native X11 program.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the shared libraries the program links (dpkg-shlibdeps, in dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/deb)
include(CPack)
