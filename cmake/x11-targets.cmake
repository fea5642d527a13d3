# The native X11 program on the same engine: x11/*.cpp with the artwork embedded at build
# time, the toolkit module with FLTK beside it, and its tests under the display the caller
# provides.
find_package(X11 REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_library(MOONY_FLTK_STATIC NAMES libfltk.a REQUIRED)
find_library(MOONY_XFT Xft REQUIRED)
find_library(MOONY_FONTCONFIG fontconfig REQUIRED)

# The committed bitmaps, cursors and the icon as pixel arrays, named by their resource ids.
set(MOONY_ART_INPUTS
    IDB_SPRITES=${CMAKE_SOURCE_DIR}/resources/sprites.bmp
    IDB_SILHOUETTE=${CMAKE_SOURCE_DIR}/resources/silhouette.bmp
    IDB_LOGO=${CMAKE_SOURCE_DIR}/resources/logo.bmp
    IDB_FILM_FRAME=${CMAKE_SOURCE_DIR}/resources/film_frame.bmp
    IDB_PERFORATION=${CMAKE_SOURCE_DIR}/resources/perforation.bmp
    IDB_PORTRAIT=${CMAKE_SOURCE_DIR}/resources/portrait.bmp
    IDC_CAT=${CMAKE_SOURCE_DIR}/resources/cat.cur
    IDC_GRAB=${CMAKE_SOURCE_DIR}/resources/grab.cur
    IDI_MOONY_PAWS=${CMAKE_SOURCE_DIR}/resources/moony-paws.ico)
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

# What both Linux programs link: linux_common/ (the X11 program all of it; the Wayland one
# all but the X resource reader and its value's, which only X clients need).
file(GLOB MOONY_LINUX_COMMON_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/linux_common/*.cpp)

# The tray icon and the desktop's notifications (linux_common/tray.h, notify.h) talk to the
# session bus through libdbus-1, linked statically (linux_common/dbus_static.cpp says why)
# and kept out of the symbols the programs export. The tray's XEmbed fallback is Xlib's:
# the X11 program's alone.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MOONY_DBUS REQUIRED dbus-1)
find_library(MOONY_DBUS_STATIC NAMES libdbus-1.a REQUIRED)
add_library(moony_dbus INTERFACE)
target_include_directories(moony_dbus INTERFACE ${MOONY_DBUS_INCLUDE_DIRS})
target_link_libraries(moony_dbus INTERFACE ${MOONY_DBUS_STATIC} pthread)
target_link_options(moony_dbus INTERFACE -Wl,--exclude-libs,libdbus-1.a)
set(MOONY_DBUS_SOURCES ${CMAKE_SOURCE_DIR}/linux_common/session_bus.cpp
    ${CMAKE_SOURCE_DIR}/linux_common/tray.cpp ${CMAKE_SOURCE_DIR}/linux_common/notify.cpp
    ${CMAKE_SOURCE_DIR}/linux_common/dbus_static.cpp)
set(MOONY_XEMBED_SOURCE ${CMAKE_SOURCE_DIR}/linux_common/xembed_tray.cpp)
list(REMOVE_ITEM MOONY_LINUX_COMMON_SOURCES ${MOONY_XEMBED_SOURCE})
# Where the package installs the toolkit module, below /usr.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(MOONY_UI_MODULE_FOLDER lib/${CMAKE_LIBRARY_ARCHITECTURE}/moony-paws)
else()
  set(MOONY_UI_MODULE_FOLDER lib/moony-paws)
endif()
set_source_files_properties(${CMAKE_SOURCE_DIR}/linux_common/ui_module.cpp PROPERTIES
  COMPILE_DEFINITIONS "MOONY_INSTALLED_UI_MODULE=\"/usr/${MOONY_UI_MODULE_FOLDER}/moony-paws-ui.so\";MOONY_VERSION=\"${PROJECT_VERSION}\"")
# The module carries the version it was built with (linux_common/ui_module.h).
set_source_files_properties(${CMAKE_SOURCE_DIR}/linux_ui/module.cpp PROPERTIES
  COMPILE_DEFINITIONS MOONY_VERSION="${PROJECT_VERSION}")

file(GLOB MOONY_X11_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/x11/*.cpp)
add_executable(moony-paws-x11 ${MOONY_X11_SOURCES} ${MOONY_LINUX_COMMON_SOURCES} ${MOONY_ART_SOURCE})
target_sources(moony-paws-x11 PRIVATE ${MOONY_XEMBED_SOURCE})
target_link_libraries(moony-paws-x11 PRIVATE moony_dbus)
target_include_directories(moony-paws-x11 PRIVATE ${CMAKE_SOURCE_DIR} ${X11_INCLUDE_DIR})
# Xlib and the extensions the pet window needs; FLTK and its fonts are the toolkit module's.
target_link_libraries(moony-paws-x11 PRIVATE
  ${X11_Xrender_LIB} ${X11_Xcursor_LIB} ${X11_Xfixes_LIB} ${X11_Xss_LIB} ${X11_Xext_LIB}
  ${X11_Xinerama_LIB} ${X11_Xrandr_LIB} ${X11_X11_LIB} dl)

# The toolkit module both programs load at their first menu, dialog or message box
# (linux_common/ui_module.h): FLTK linked in statically, with the X and font libraries it
# maps. It exports its table alone and takes the rest from the program that loads it.
set(MOONY_FLTK_LINK ${MOONY_FLTK_STATIC}
  ${X11_Xrender_LIB} ${X11_Xcursor_LIB} ${X11_Xfixes_LIB} ${X11_Xext_LIB} ${MOONY_XFT}
  ${MOONY_FONTCONFIG} ${X11_Xinerama_LIB} ${X11_Xrandr_LIB} ${X11_X11_LIB} pthread m dl)
file(GLOB MOONY_UI_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/linux_ui/*.cpp)
add_library(moony-paws-ui MODULE ${MOONY_UI_SOURCES} ${CMAKE_SOURCE_DIR}/linux_common/xft_dpi.cpp
            ${CMAKE_SOURCE_DIR}/linux_common/xft_dpi_value.cpp)
set_target_properties(moony-paws-ui PROPERTIES PREFIX "" SUFFIX ".so")
target_include_directories(moony-paws-ui PRIVATE ${CMAKE_SOURCE_DIR} ${X11_INCLUDE_DIR})
target_link_libraries(moony-paws-ui PRIVATE ${MOONY_FLTK_LINK})
target_link_options(moony-paws-ui PRIVATE -static-libstdc++ -static-libgcc
                    -Wl,--version-script=${CMAKE_SOURCE_DIR}/linux_ui/exports.map)
set_property(TARGET moony-paws-ui APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/linux_ui/exports.map)

# moony_program_links(TARGET): what a Linux program needs to load the module: the whole
# engine linked in and its symbols (and the program's own) exported for the module, the C++
# runtime's kept private; and libraries it does not use left out. The few parts of the C++
# runtime it uses are linked in: the shared libstdc++ would put about 0.9 MB more in its
# resident memory (scripts/measure-cost-x11).
function(moony_program_links target)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,moony_core>")
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--as-needed
                      -Wl,--exclude-libs,libstdc++.a:libsupc++.a:libgcc.a:libgcc_eh.a)
  add_dependencies(${target} moony-paws-ui)
endfunction()
moony_program_links(moony-paws-x11)

# The Wayland program beside it, which it starts where the desktop is Wayland.
include(cmake/wayland-targets.cmake)
if(TARGET moony-paws-wayland)
  target_link_libraries(moony-paws-wayland PRIVATE moony_dbus)
endif()

# The simulator, so that the tests compare the program with it from this one build.
file(GLOB SIM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/sim/*.cpp)
add_executable(moony-paws-sim ${SIM_SOURCES} ${MOONY_ART_SOURCE}
               ${CMAKE_SOURCE_DIR}/linux_common/artwork.cpp ${CMAKE_SOURCE_DIR}/linux_common/pack_folder.cpp
               ${CMAKE_SOURCE_DIR}/linux_common/pack_commands.cpp)
target_link_libraries(moony-paws-sim PRIVATE moony_core)

# A module with the right build tag and another table, for the end-to-end case x11.module_faults.
add_library(moony-paws-ui-other-table MODULE ${CMAKE_SOURCE_DIR}/tests/x11/other_table_module.cpp)
set_target_properties(moony-paws-ui-other-table PROPERTIES PREFIX "" SUFFIX ".so")
target_include_directories(moony-paws-ui-other-table PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(moony-paws-ui-other-table PRIVATE MOONY_VERSION="${PROJECT_VERSION}")

# The settings file, on its own with stand-ins for the display and the message box. Built
# only where GoogleTest is, so that the program builds on a machine without it.
find_package(GTest)
if(GTest_FOUND)
  add_executable(x11_settings_tests ${CMAKE_SOURCE_DIR}/tests/x11/test_settings_store.cpp
                 ${CMAKE_SOURCE_DIR}/linux_common/settings_store.cpp
                 ${CMAKE_SOURCE_DIR}/tools/sim/quiet_platform.cpp)
  target_include_directories(x11_settings_tests PRIVATE ${CMAKE_SOURCE_DIR} ${X11_INCLUDE_DIR})
  target_link_libraries(x11_settings_tests PRIVATE moony_core GTest::gtest_main)
  add_test(NAME x11_settings COMMAND x11_settings_tests)
  # The monitors and work areas read from a real server: a private Xvfb of its own, and the
  # address sanitizer on the code that reads the root's properties.
  add_executable(x11_desktop_tests ${CMAKE_SOURCE_DIR}/tests/x11/test_desktop.cpp
                 ${CMAKE_SOURCE_DIR}/x11/desktop.cpp ${CMAKE_SOURCE_DIR}/x11/program.cpp
                 ${CMAKE_SOURCE_DIR}/x11/window_properties.cpp
                 ${CMAKE_SOURCE_DIR}/linux_common/xft_dpi.cpp ${CMAKE_SOURCE_DIR}/linux_common/xft_dpi_value.cpp
                 ${CMAKE_SOURCE_DIR}/tools/sim/quiet_platform.cpp)
  target_include_directories(x11_desktop_tests PRIVATE ${CMAKE_SOURCE_DIR} ${X11_INCLUDE_DIR})
  target_compile_options(x11_desktop_tests PRIVATE -fsanitize=address,undefined
                         -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(x11_desktop_tests PRIVATE -fsanitize=address,undefined)
  target_link_libraries(x11_desktop_tests PRIVATE moony_core ${X11_Xinerama_LIB} ${X11_Xrandr_LIB}
                        ${X11_X11_LIB} GTest::gtest_main ${CMAKE_DL_LIBS})
  add_test(NAME x11_desktop COMMAND ${CMAKE_SOURCE_DIR}/tests/x11/run-desktop-tests
           $<TARGET_FILE:x11_desktop_tests>)
  set_tests_properties(x11_desktop PROPERTIES TIMEOUT 120)
  add_executable(x11_start_at_login_tests ${CMAKE_SOURCE_DIR}/tests/x11/test_start_at_login.cpp
                 ${CMAKE_SOURCE_DIR}/linux_common/start_at_login.cpp)
  target_include_directories(x11_start_at_login_tests PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(x11_start_at_login_tests PRIVATE moony_core GTest::gtest_main)
  add_test(NAME x11_start_at_login COMMAND x11_start_at_login_tests)
  # The Option dialog's list of packs, from pack places of the test's own; under the
  # sanitizers, since the folders and pet.ini files it reads are anyone's.
  add_executable(x11_pack_list_tests ${CMAKE_SOURCE_DIR}/tests/x11/test_pack_list.cpp
                 ${CMAKE_SOURCE_DIR}/linux_common/pack_list.cpp
                 ${CMAKE_SOURCE_DIR}/linux_common/pack_places.cpp)
  target_include_directories(x11_pack_list_tests PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(x11_pack_list_tests PRIVATE -fsanitize=address,undefined
                         -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(x11_pack_list_tests PRIVATE -fsanitize=address,undefined)
  target_link_libraries(x11_pack_list_tests PRIVATE moony_core GTest::gtest_main)
  add_test(NAME x11_pack_list COMMAND x11_pack_list_tests)
  # The programs' own loop, on the test's clock and poll().
  add_executable(x11_event_loop_tests ${CMAKE_SOURCE_DIR}/tests/x11/test_event_loop.cpp
                 ${CMAKE_SOURCE_DIR}/linux_common/event_loop.cpp)
  target_include_directories(x11_event_loop_tests PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(x11_event_loop_tests PRIVATE GTest::gtest_main)
  add_test(NAME x11_event_loop COMMAND x11_event_loop_tests)
  # The module's file check on this build's module and cut or changed copies of it.
  add_executable(x11_module_check_tests ${CMAKE_SOURCE_DIR}/tests/x11/test_module_check.cpp
                 ${CMAKE_SOURCE_DIR}/linux_common/module_check.cpp)
  target_include_directories(x11_module_check_tests PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(x11_module_check_tests PRIVATE MOONY_VERSION="${PROJECT_VERSION}"
                             MOONY_TEST_UI_MODULE="$<TARGET_FILE:moony-paws-ui>")
  target_compile_options(x11_module_check_tests PRIVATE -fsanitize=address,undefined
                         -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(x11_module_check_tests PRIVATE -fsanitize=address,undefined)
  target_link_libraries(x11_module_check_tests PRIVATE GTest::gtest_main)
  add_dependencies(x11_module_check_tests moony-paws-ui)
  add_test(NAME x11_module_check COMMAND x11_module_check_tests)
else()
  message(STATUS "GoogleTest not found: the X11 settings and autostart tests are not built")
endif()

# The tray on its own (tests/x11/tray_probe.cpp) against a private session bus with a test
# watcher, menu host and notification server, and a test XEmbed tray on a private Xvfb, all
# in python3-dbus and python3-xlib, which Debian installs for its own python3; under the
# address and undefined-behaviour sanitizers, since what it reads comes from other clients.
find_program(MOONY_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
add_executable(tray_probe ${CMAKE_SOURCE_DIR}/tests/x11/tray_probe.cpp ${MOONY_DBUS_SOURCES}
               ${MOONY_XEMBED_SOURCE} ${CMAKE_SOURCE_DIR}/linux_common/event_loop.cpp)
target_include_directories(tray_probe PRIVATE ${CMAKE_SOURCE_DIR} ${X11_INCLUDE_DIR})
target_compile_options(tray_probe PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                       -fno-omit-frame-pointer)
target_link_options(tray_probe PRIVATE -fsanitize=address,undefined)
target_link_libraries(tray_probe PRIVATE moony_dbus ${X11_X11_LIB})
add_test(NAME x11_tray COMMAND ${MOONY_DEBIAN_PYTHON} ${CMAKE_SOURCE_DIR}/tests/x11/tray_test.py
         $<TARGET_FILE:tray_probe>)
set_tests_properties(x11_tray PROPERTIES TIMEOUT 120)
# The same probe built and linked as the programs are, for scripts/measure-cost-tray.
add_executable(tray_cost_probe ${CMAKE_SOURCE_DIR}/tests/x11/tray_probe.cpp ${MOONY_DBUS_SOURCES}
               ${MOONY_XEMBED_SOURCE} ${CMAKE_SOURCE_DIR}/linux_common/event_loop.cpp)
target_include_directories(tray_cost_probe PRIVATE ${CMAKE_SOURCE_DIR} ${X11_INCLUDE_DIR})
target_link_options(tray_cost_probe PRIVATE -static-libstdc++ -static-libgcc -Wl,--as-needed)
target_link_libraries(tray_cost_probe PRIVATE moony_dbus ${X11_X11_LIB})

add_test(NAME layer_rule COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/check-layers ${CMAKE_SOURCE_DIR})

include(cmake/x11-ui-harness.cmake OPTIONAL)

# The real program driven with real X input, each case of tests/end_to_end (x11.drag, ...) on
# a private Xvfb of its own, with Xephyr, a window manager or xtrace there when it needs them.
include(cmake/end-to-end.cmake)
add_end_to_end_cases(x11)

# The cost floor scripts/measure-cost-x11 measures beside the program: Xlib and XShape only.
add_executable(x11-floor ${CMAKE_SOURCE_DIR}/tools/x11/floor.cpp)
target_include_directories(x11-floor PRIVATE ${X11_INCLUDE_DIR})
target_link_libraries(x11-floor PRIVATE ${X11_Xext_LIB} ${X11_X11_LIB})

# The .deb (cpack --config build/x11/CPackConfig.cmake, or scripts/package-deb), laid out as
# Debian's policy and lintian want it: the program as /usr/bin/moony-paws, hardened and
# stripped; its desktop entry, AppStream data and manual page; the icon in the hicolor theme
# as PNGs converted from the Windows icon; changelog and copyright in the doc folder; the
# pet packs of pets/ in /usr/share/moony-paws/pets.
# The files written once for it live in packaging/.
set(MOONY_MAINTAINER "Moony Paws maintainers <maintainers@moonypaws.org>")
set(MOONY_HOMEPAGE "https://moonypaws.org/")
set(MOONY_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(MOONY_DEB_STAGE ${CMAKE_BINARY_DIR}/deb-files)

# Hardening as Debian builds its programs: a position-independent executable, stack
# protector, fortified string calls, and relocations resolved and made read-only at start.
# The engine's objects are linked into the program, so they get the same.
include(CheckPIESupported)
check_pie_supported()
set(MOONY_PACKAGED_PROGRAMS moony-paws-x11)
if(TARGET moony-paws-wayland)
  list(APPEND MOONY_PACKAGED_PROGRAMS moony-paws-wayland)
endif()
foreach(target ${MOONY_PACKAGED_PROGRAMS} moony-paws-ui moony_core)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE -fstack-protector-strong
                         $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endforeach()
foreach(target ${MOONY_PACKAGED_PROGRAMS} moony-paws-ui)
  target_link_options(${target} PRIVATE -Wl,-z,relro,-z,now)
endforeach()

# The release date for the manual page and the AppStream release is that of the changelog's
# latest entry (its first " -- " line), as YYYY-MM-DD; the version is the project's.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${MOONY_PACKAGING}/changelog ${CMAKE_SOURCE_DIR}/LICENSE)
file(STRINGS ${MOONY_PACKAGING}/changelog MOONY_CHANGELOG_TRAILERS REGEX "^ -- ")
list(GET MOONY_CHANGELOG_TRAILERS 0 MOONY_CHANGELOG_TRAILER)
if(NOT MOONY_CHANGELOG_TRAILER MATCHES ">  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: no date in '${MOONY_CHANGELOG_TRAILER}'")
endif()
set(MOONY_DAY ${CMAKE_MATCH_1})
set(MOONY_YEAR ${CMAKE_MATCH_3})
set(MOONY_MONTHS Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND MOONY_MONTHS ${CMAKE_MATCH_2} MOONY_MONTH)
if(MOONY_MONTH LESS 0)
  message(FATAL_ERROR "packaging/changelog: no month in '${MOONY_CHANGELOG_TRAILER}'")
endif()
math(EXPR MOONY_MONTH "${MOONY_MONTH} + 1")
math(EXPR MOONY_DAY "${MOONY_DAY}")
foreach(part MOONY_MONTH MOONY_DAY)
  if(${part} LESS 10)
    set(${part} 0${${part}})
  endif()
endforeach()
set(MOONY_RELEASE_DATE ${MOONY_YEAR}-${MOONY_MONTH}-${MOONY_DAY})

# The copyright file in Debian's machine-readable format, with the holder and the licence
# text taken from LICENSE: each line indented by one space, an empty line written " .".
file(READ ${CMAKE_SOURCE_DIR}/LICENSE MOONY_LICENSE_TEXT)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" MOONY_COPYRIGHT "${MOONY_LICENSE_TEXT}")
set(MOONY_COPYRIGHT "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n" "" MOONY_LICENSE_TEXT "${MOONY_LICENSE_TEXT}")
string(STRIP "${MOONY_LICENSE_TEXT}" MOONY_LICENSE_TEXT)
string(REPLACE "\n\n" "\n.\n" MOONY_LICENSE_TEXT "${MOONY_LICENSE_TEXT}")
string(REPLACE "\n" "\n " MOONY_LICENSE_TEXT " ${MOONY_LICENSE_TEXT}")

configure_file(${MOONY_PACKAGING}/copyright.in ${MOONY_DEB_STAGE}/copyright @ONLY)
configure_file(${MOONY_PACKAGING}/org.moonypaws.moony_paws.metainfo.xml.in
               ${MOONY_DEB_STAGE}/org.moonypaws.moony_paws.metainfo.xml @ONLY)
configure_file(${MOONY_PACKAGING}/moony-paws.1.in ${MOONY_DEB_STAGE}/moony-paws.1 @ONLY)
configure_file(${MOONY_PACKAGING}/changelog ${MOONY_DEB_STAGE}/changelog COPYONLY)

# Debian's way to compress documentation: the best compression, no name or time stamp in
# the header, so the same sources give the same bytes.
find_program(MOONY_GZIP gzip REQUIRED)
set(MOONY_DEB_GZIPPED)
foreach(file moony-paws.1 changelog)
  add_custom_command(
    OUTPUT ${MOONY_DEB_STAGE}/${file}.gz
    COMMAND ${MOONY_GZIP} -9nkf ${MOONY_DEB_STAGE}/${file}
    DEPENDS ${MOONY_DEB_STAGE}/${file}
    COMMENT "Compressing ${file} for the package"
    VERBATIM)
  list(APPEND MOONY_DEB_GZIPPED ${MOONY_DEB_STAGE}/${file}.gz)
endforeach()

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
# Stripped as dh_strip does: the symbols, and the compiler's notes lintian calls needless.
add_custom_command(
  OUTPUT ${MOONY_DEB_STAGE}/moony-paws
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MOONY_DEB_STAGE}
  COMMAND ${CMAKE_STRIP} --strip-all --remove-section=.comment --remove-section=.note
          -o ${MOONY_DEB_STAGE}/moony-paws $<TARGET_FILE:moony-paws-x11>
  DEPENDS moony-paws-x11
  COMMENT "Stripping the program for the package"
  VERBATIM)
# The Wayland program, which /usr/bin/moony-paws starts in its place on a Wayland desktop,
# is the package's private file (linux_common/backend_choice.cpp looks for it there).
set(MOONY_DEB_PROGRAMS ${MOONY_DEB_STAGE}/moony-paws)
if(TARGET moony-paws-wayland)
  add_custom_command(
    OUTPUT ${MOONY_DEB_STAGE}/moony-paws-wayland
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MOONY_DEB_STAGE}
    COMMAND ${CMAKE_STRIP} --strip-all --remove-section=.comment --remove-section=.note
            -o ${MOONY_DEB_STAGE}/moony-paws-wayland $<TARGET_FILE:moony-paws-wayland>
    DEPENDS moony-paws-wayland
    COMMENT "Stripping the Wayland program for the package"
    VERBATIM)
  list(APPEND MOONY_DEB_PROGRAMS ${MOONY_DEB_STAGE}/moony-paws-wayland)
  install(PROGRAMS ${MOONY_DEB_STAGE}/moony-paws-wayland DESTINATION libexec/moony-paws)
endif()
add_custom_command(
  OUTPUT ${MOONY_DEB_STAGE}/moony-paws-ui.so
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MOONY_DEB_STAGE}
  COMMAND ${CMAKE_STRIP} --strip-unneeded --remove-section=.comment --remove-section=.note
          -o ${MOONY_DEB_STAGE}/moony-paws-ui.so $<TARGET_FILE:moony-paws-ui>
  DEPENDS moony-paws-ui
  COMMENT "Stripping the toolkit module for the package"
  VERBATIM)
list(APPEND MOONY_DEB_PROGRAMS ${MOONY_DEB_STAGE}/moony-paws-ui.so)
# The module's place, a private folder of the package under the multiarch library folder
# (no ldconfig for it, no shlibs entry), is where the installed programs look for it.
install(FILES ${MOONY_DEB_STAGE}/moony-paws-ui.so DESTINATION ${MOONY_UI_MODULE_FOLDER})
add_custom_target(moony-paws-deb-files ALL
  DEPENDS ${MOONY_DEB_ICONS} ${MOONY_DEB_PROGRAMS} ${MOONY_DEB_GZIPPED})

install(PROGRAMS ${MOONY_DEB_STAGE}/moony-paws DESTINATION bin)
install(FILES ${CMAKE_SOURCE_DIR}/resources/moony-paws.desktop DESTINATION share/applications)
install(FILES ${MOONY_DEB_STAGE}/org.moonypaws.moony_paws.metainfo.xml DESTINATION share/metainfo)
foreach(size ${MOONY_DEB_ICON_SIZES})
  install(FILES ${MOONY_DEB_STAGE}/icons/${size}x${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME moony-paws.png)
endforeach()
install(FILES ${MOONY_DEB_STAGE}/moony-paws.1.gz DESTINATION share/man/man1)
install(FILES ${MOONY_DEB_STAGE}/copyright ${MOONY_DEB_STAGE}/changelog.gz
        DESTINATION share/doc/moony-paws)
# The packs shipped with the program, where the Linux programs look last for a pack by its
# name (XDG_DATA_DIRS: linux_common/pack_places.h); their three files each, read-only to all.
foreach(pack pip)
  install(FILES ${CMAKE_SOURCE_DIR}/pets/${pack}/pet.ini ${CMAKE_SOURCE_DIR}/pets/${pack}/script.txt
          ${CMAKE_SOURCE_DIR}/pets/${pack}/sheet.png
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
          DESTINATION share/moony-paws/pets/${pack})
endforeach()
# lintian takes a pack's script.txt for documentation by its name; the override says why not.
install(FILES ${MOONY_PACKAGING}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME moony-paws)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME moony-paws)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Moony Paws")
set(CPACK_PACKAGE_CONTACT "${MOONY_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MOONY_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MOONY_HOMEPAGE}")
# The summary is the Description's first line; CPack indents the long one's lines under it.
# Read here, since CPack escapes a CPACK_PACKAGE_DESCRIPTION_FILE's quotes as XML.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated cat that lives on your desktop")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MOONY_PACKAGING}/description)
file(READ ${MOONY_PACKAGING}/description CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": Debian keeps that section's programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the shared libraries the program links (dpkg-shlibdeps, in dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/deb)
include(CPack)
