# The X11 build's UI harness: the FLTK menu, Option dialog, About box and message box in a
# small program over stand-ins for the artwork and the settings store, driven with real X
# input by tests/x11/run-ui-tests under a private Xvfb.
find_library(MOONY_FLTK_STATIC NAMES libfltk.a REQUIRED)
find_package(X11 REQUIRED)
find_package(Threads REQUIRED)
set(MOONY_FLTK_LINK ${MOONY_FLTK_STATIC} X11::Xrender X11::Xcursor X11::Xfixes X11::Xext X11::Xft
    X11::Xinerama X11::X11 Fontconfig::Fontconfig Threads::Threads ${CMAKE_DL_LIBS} m)
find_package(Fontconfig REQUIRED)

file(GLOB MOONY_X11_UI_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/x11/ui_*.cpp)
add_executable(x11-ui-harness ${CMAKE_SOURCE_DIR}/tests/x11/ui_harness.cpp
               ${CMAKE_SOURCE_DIR}/tests/x11/ui_fakes.cpp ${MOONY_X11_UI_SOURCES})
target_link_libraries(x11-ui-harness PRIVATE moony_core ${MOONY_FLTK_LINK})

add_test(NAME x11_ui COMMAND ${CMAKE_SOURCE_DIR}/tests/x11/run-ui-tests $<TARGET_FILE:x11-ui-harness>)
