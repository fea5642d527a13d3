# The Wayland program, moony-paws-wayland, built beside the X11 one from the same engine:
# the X11 program starts it where the desktop is Wayland (linux_common/backend_choice). Its
# protocols' C code comes from wayland-scanner over the XML in wayland/protocols/; the
# menu's labels are rendered at build time by tools/wayland/render-labels. It shares
# linux_common/ and the toolkit module with the X11 program, and maps no X library until a
# dialog needs one. Included by cmake/x11-targets.cmake, whose art source and linux_common
# list it uses. Left out, with a note, where libwayland-client, wayland-scanner, FreeType or
# the DejaVu font are not.
find_package(PkgConfig)
if(PkgConfig_FOUND)
  pkg_check_modules(MOONY_WAYLAND IMPORTED_TARGET wayland-client)
  pkg_get_variable(MOONY_WAYLAND_SCANNER wayland-scanner wayland_scanner)
endif()
find_package(Freetype)
find_file(MOONY_LABEL_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
if(NOT MOONY_WAYLAND_FOUND OR NOT MOONY_WAYLAND_SCANNER OR NOT FREETYPE_FOUND OR NOT MOONY_LABEL_FONT)
  message(STATUS "libwayland-dev, FreeType or fonts-dejavu-core missing: no Wayland program")
  return()
endif()

set(MOONY_PROTOCOLS ${CMAKE_SOURCE_DIR}/wayland/protocols)
set(MOONY_PROTOCOL_OUT ${CMAKE_BINARY_DIR}/generated/wayland)
file(MAKE_DIRECTORY ${MOONY_PROTOCOL_OUT})

# protocol_code(VAR NAME...): the client header and code of each protocols/NAME.xml.
function(protocol_code out_var)
  set(sources)
  foreach(name ${ARGN})
    set(xml ${MOONY_PROTOCOLS}/${name}.xml)
    add_custom_command(
      OUTPUT ${MOONY_PROTOCOL_OUT}/${name}-client-protocol.h ${MOONY_PROTOCOL_OUT}/${name}-protocol.c
      COMMAND ${MOONY_WAYLAND_SCANNER} client-header ${xml} ${MOONY_PROTOCOL_OUT}/${name}-client-protocol.h
      COMMAND ${MOONY_WAYLAND_SCANNER} private-code ${xml} ${MOONY_PROTOCOL_OUT}/${name}-protocol.c
      DEPENDS ${xml}
      COMMENT "Generating the ${name} protocol's code"
      VERBATIM)
    list(APPEND sources ${MOONY_PROTOCOL_OUT}/${name}-client-protocol.h ${MOONY_PROTOCOL_OUT}/${name}-protocol.c)
  endforeach()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

protocol_code(MOONY_WAYLAND_PROTOCOL_SOURCES
  xdg-shell xdg-output-unstable-v1 relative-pointer-unstable-v1 wlr-layer-shell-unstable-v1
  ext-idle-notify-v1 kde-idle)
# The tests' client needs two more.
protocol_code(MOONY_WAYLAND_TEST_PROTOCOLS wlr-virtual-pointer-unstable-v1 virtual-keyboard-unstable-v1)
# One target makes them all, so that the two programs using them never run its rules twice
# at once.
add_custom_target(moony-wayland-protocols
  DEPENDS ${MOONY_WAYLAND_PROTOCOL_SOURCES} ${MOONY_WAYLAND_TEST_PROTOCOLS})

add_executable(render-labels ${CMAKE_SOURCE_DIR}/tools/wayland/render-labels.cpp)
target_link_libraries(render-labels PRIVATE Freetype::Freetype)
set(MOONY_LABELS_SOURCE ${CMAKE_BINARY_DIR}/generated/wayland_menu_labels.cpp)
add_custom_command(
  OUTPUT ${MOONY_LABELS_SOURCE}
  COMMAND render-labels ${MOONY_LABEL_FONT} ${MOONY_LABELS_SOURCE}
  DEPENDS render-labels ${MOONY_LABEL_FONT}
  COMMENT "Rendering the menu's labels"
  VERBATIM)

file(GLOB MOONY_WAYLAND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/wayland/*.cpp)
set(MOONY_WAYLAND_COMMON ${MOONY_LINUX_COMMON_SOURCES})
list(REMOVE_ITEM MOONY_WAYLAND_COMMON ${CMAKE_SOURCE_DIR}/linux_common/xft_dpi.cpp
     ${CMAKE_SOURCE_DIR}/linux_common/xft_dpi_value.cpp)
add_executable(moony-paws-wayland ${MOONY_WAYLAND_SOURCES} ${MOONY_WAYLAND_COMMON}
               ${MOONY_WAYLAND_PROTOCOL_SOURCES} ${MOONY_ART_SOURCE} ${MOONY_LABELS_SOURCE})
target_include_directories(moony-paws-wayland PRIVATE ${CMAKE_SOURCE_DIR} ${MOONY_PROTOCOL_OUT})
target_link_libraries(moony-paws-wayland PRIVATE PkgConfig::MOONY_WAYLAND dl)
moony_program_links(moony-paws-wayland)
add_dependencies(moony-paws-wayland moony-wayland-protocols)

# The keymap reader and the held pointer on their own, where GoogleTest is.
find_package(GTest)
if(GTest_FOUND)
  add_executable(wayland_keymap_tests ${CMAKE_SOURCE_DIR}/tests/wayland/test_keymap.cpp
                 ${CMAKE_SOURCE_DIR}/wayland/keymap.cpp)
  target_include_directories(wayland_keymap_tests PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(wayland_keymap_tests PRIVATE -fsanitize=address,undefined
                         -fno-sanitize-recover=all)
  target_link_options(wayland_keymap_tests PRIVATE -fsanitize=address,undefined)
  target_link_libraries(wayland_keymap_tests PRIVATE GTest::gtest_main)
  add_test(NAME wayland_keymap COMMAND wayland_keymap_tests)
  # The carried pet's pointer, from any compositor's sequence of moves.
  add_executable(wayland_held_pointer_tests ${CMAKE_SOURCE_DIR}/tests/wayland/test_held_pointer.cpp
                 ${CMAKE_SOURCE_DIR}/wayland/held_pointer.cpp)
  target_include_directories(wayland_held_pointer_tests PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(wayland_held_pointer_tests PRIVATE GTest::gtest_main)
  add_test(NAME wayland_held_pointer COMMAND wayland_held_pointer_tests)
endif()

# The tests' virtual pointer and keyboard, window beneath and panel (the end-to-end cases'
# Wayland driver, tests/end_to_end/drivers/wayland.py).
add_executable(moony-wayland-input ${CMAKE_SOURCE_DIR}/tools/wayland/input.cpp
               ${MOONY_WAYLAND_TEST_PROTOCOLS} ${MOONY_PROTOCOL_OUT}/xdg-shell-protocol.c
               ${MOONY_PROTOCOL_OUT}/xdg-output-unstable-v1-protocol.c
               ${MOONY_PROTOCOL_OUT}/wlr-layer-shell-unstable-v1-protocol.c)
target_include_directories(moony-wayland-input PRIVATE ${MOONY_PROTOCOL_OUT})
target_link_libraries(moony-wayland-input PRIVATE PkgConfig::MOONY_WAYLAND)
add_dependencies(moony-wayland-input moony-wayland-protocols)

# The Wayland program on a headless sway of each case's own, driven by moony-wayland-input
# (needs root: sway runs as nobody): CTest's wayland.CASE. Each sway has its own runtime
# folder, sockets and Xwayland display, so cases run side by side.
include(cmake/end-to-end.cmake)
add_end_to_end_cases(wayland)

# The cost floor scripts/measure-cost-wayland measures beside the program: a layer surface
# with libwayland-client only.
add_executable(moony-wayland-floor ${CMAKE_SOURCE_DIR}/tools/wayland/floor.cpp
               ${MOONY_PROTOCOL_OUT}/wlr-layer-shell-unstable-v1-protocol.c
               ${MOONY_PROTOCOL_OUT}/xdg-shell-protocol.c)
target_include_directories(moony-wayland-floor PRIVATE ${MOONY_PROTOCOL_OUT})
target_link_libraries(moony-wayland-floor PRIVATE PkgConfig::MOONY_WAYLAND)
add_dependencies(moony-wayland-floor moony-wayland-protocols)
