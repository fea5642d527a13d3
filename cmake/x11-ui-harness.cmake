# The X11 build's UI harness: the FLTK menu, Option dialog, About box and message box in a
# small program over stand-ins for the artwork and the settings store, driven with real X
# input by tests/end_to_end/test_x11_dialog_harness.py (CTest x11.menu_keys, x11.option_checks, ...),
# each case on a private Xvfb, finding the harness in this build folder. Included by
# cmake/x11-targets.cmake, whose toolkit link list it shares; in the default target, as
# CTest does not build what its cases run.
set(MOONY_X11_UI_SOURCES ${MOONY_UI_SOURCES})
list(REMOVE_ITEM MOONY_X11_UI_SOURCES ${CMAKE_SOURCE_DIR}/linux_ui/module.cpp)
foreach(name start_at_login xft_dpi xft_dpi_value pack_places pack_folder pack_list)
  list(APPEND MOONY_X11_UI_SOURCES ${CMAKE_SOURCE_DIR}/linux_common/${name}.cpp)
endforeach()
add_executable(x11-ui-harness ${CMAKE_SOURCE_DIR}/tests/x11/ui_harness.cpp
               ${CMAKE_SOURCE_DIR}/tests/x11/ui_fakes.cpp ${MOONY_X11_UI_SOURCES}
               ${CMAKE_SOURCE_DIR}/tools/sim/quiet_platform.cpp)
target_include_directories(x11-ui-harness PRIVATE ${CMAKE_SOURCE_DIR} ${X11_INCLUDE_DIR})
target_link_libraries(x11-ui-harness PRIVATE moony_core ${MOONY_FLTK_LINK})
