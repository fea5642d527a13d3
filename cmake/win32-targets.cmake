# Win32 build: the program library, moony-paws.exe and the Win32 test executables.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# Everything of the program but its entry, so that the Win32 tests link the real code. An
# object library: every object goes on the link line ahead of the engine, so the engine's
# calls out (script_message, the drag hooks) find their definitions without a library cycle.
file(GLOB PROGRAM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/win32/*.cpp)
list(REMOVE_ITEM PROGRAM_SOURCES ${CMAKE_SOURCE_DIR}/win32/main.cpp)
add_library(moony_program OBJECT ${PROGRAM_SOURCES})
target_include_directories(moony_program PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(moony_program PUBLIC moony_core user32 gdi32 comctl32 advapi32 shell32 wtsapi32 kernel32)

# The version resource and the manifest take the project's version: a four-part number for
# Windows, the patch and tweak parts 0 when CMakeLists.txt leaves them out.
set(MOONY_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(MOONY_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
foreach(part PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    string(APPEND MOONY_VERSION_QUAD .0)
  else()
    string(APPEND MOONY_VERSION_QUAD .${PROJECT_VERSION_${part}})
  endif()
endforeach()
string(REPLACE . , MOONY_VERSION_NUMBERS ${MOONY_VERSION_QUAD})
configure_file(resources/moony_version.h.in ${MOONY_GENERATED_DIR}/moony_version.h @ONLY)
configure_file(resources/moony-paws.manifest.in ${MOONY_GENERATED_DIR}/moony-paws.manifest @ONLY)
# For scripts/package, which names the zip after it.
file(CONFIGURE OUTPUT ${MOONY_GENERATED_DIR}/version.txt CONTENT "${PROJECT_VERSION}\n")
set_source_files_properties(resources/moony-paws.rc PROPERTIES
    INCLUDE_DIRECTORIES ${MOONY_GENERATED_DIR}
    OBJECT_DEPENDS "${MOONY_GENERATED_DIR}/moony_version.h;${MOONY_GENERATED_DIR}/moony-paws.manifest")

add_executable(moony-paws WIN32 win32/main.cpp resources/moony-paws.rc)
target_link_libraries(moony-paws PRIVATE moony_program)
target_include_directories(moony-paws PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(moony-paws PROPERTIES OUTPUT_NAME moony-paws)

# The Release build is the one handed out (scripts/package): stripped, and byte for byte the
# same from the same commit wherever and whenever it is built, so without the link time
# stamp and without the source and build folders in the binary.
foreach(target moony_core moony_program moony-paws)
  target_compile_options(${target} PRIVATE
      "$<$<AND:$<CONFIG:Release>,$<COMPILE_LANGUAGE:C,CXX>>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=;-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>")
endforeach()
target_link_options(moony-paws PRIVATE "$<$<CONFIG:Release>:-s;-Wl,--no-insert-timestamp>")

# GoogleTest built from the sources Debian's googletest package ships, with this toolchain.
# Without them (a plain Windows machine, say) only the program and its tools are built.
set(MOONY_GTEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest sources for the Win32 tests")
if(EXISTS ${MOONY_GTEST_SOURCE}/CMakeLists.txt)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${MOONY_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# One executable per tests/win32/test_*.cpp, each a single CTest test: every Wine start
# costs a second or more, so GoogleTest runs the cases inside one process.
# The support tools are compiled once for all of them.
file(GLOB WIN32_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/support/*.cpp)
add_library(win32_test_support STATIC ${WIN32_SUPPORT_SOURCES})
target_include_directories(win32_test_support PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/win32)
target_link_libraries(win32_test_support PUBLIC moony_core gtest user32 gdi32)
file(GLOB WIN32_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/test_*.cpp)
foreach(test_source ${WIN32_TEST_SOURCES})
  get_filename_component(test_name ${test_source} NAME_WE)
  add_executable(win32_${test_name} ${test_source} resources/moony-paws.rc)
  target_compile_definitions(win32_${test_name} PRIVATE MOONY_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(win32_${test_name} PRIVATE win32_test_support moony_program gtest gtest_main)
  if(test_name STREQUAL "test_regions_soak")
    # Minutes of ticks in a Wine environment of its own, started first and run beside the
    # rest (COST orders the tests of a fresh build folder, which has no times yet).
    add_test(NAME win32_${test_name}
             COMMAND ${CMAKE_SOURCE_DIR}/tests/win32/run-alone ${CMAKE_BINARY_DIR}/wine-alone
                     $<TARGET_FILE:win32_${test_name}>)
    set_tests_properties(win32_${test_name} PROPERTIES COST 1000 LABELS alone)
  else()
    add_test(NAME win32_${test_name} COMMAND win32_${test_name})
  endif()
  set_tests_properties(win32_${test_name} PROPERTIES TIMEOUT 900)
endforeach()

# Work Area=1 needs a work area smaller than the monitor, which Wine takes from the X root's
# _NET_WORKAREA: this one runs through a script that sets the property around it.
add_executable(win32_desktop_work_area tests/win32/desktop_work_area.cpp resources/moony-paws.rc)
target_link_libraries(win32_desktop_work_area PRIVATE win32_test_support moony_program gtest gtest_main)
add_test(NAME win32_desktop_work_area
         COMMAND ${CMAKE_SOURCE_DIR}/tests/win32/run-with-work-area
                 $<TARGET_FILE:win32_desktop_work_area> $<TARGET_FILE:display-tool>)
set_tests_properties(win32_desktop_work_area PROPERTIES TIMEOUT 300)

# The dialogs on a work area lower than they are laid out: a bottom panel of 448 pixels
# leaves 320 of a 768-pixel screen, as 200 % leaves too little for the Option dialog.
add_executable(win32_dialog_fit tests/win32/dialog_fit.cpp resources/moony-paws.rc)
target_link_libraries(win32_dialog_fit PRIVATE win32_test_support moony_program gtest gtest_main)
add_test(NAME win32_dialog_fit
         COMMAND ${CMAKE_SOURCE_DIR}/tests/win32/run-with-work-area
                 $<TARGET_FILE:win32_dialog_fit> $<TARGET_FILE:display-tool>)
set_tests_properties(win32_dialog_fit PROPERTIES TIMEOUT 300 ENVIRONMENT "MOONY_PANELS=24 448")

# Resource-only modules for the start-up failure tests, each lacking a resource or holding a
# bitmap with too few cells; their one-bit bitmaps are made at build time.
set(FIXTURE_DIR ${CMAKE_BINARY_DIR}/fixtures)
set(FIXTURE_BITMAPS ${FIXTURE_DIR}/sheet_100.bmp ${FIXTURE_DIR}/sheet_108.bmp ${FIXTURE_DIR}/mask_105.bmp)
add_custom_command(OUTPUT ${FIXTURE_BITMAPS}
                   COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/win32/fixtures/make_bitmaps.py ${FIXTURE_DIR}
                   DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/fixtures/make_bitmaps.py)
add_custom_target(fixture_bitmaps DEPENDS ${FIXTURE_BITMAPS})
foreach(fixture bare cursor_only small_sheet small_mask)
  string(TOUPPER ${fixture} fixture_define)
  add_library(fixture_${fixture} MODULE tests/win32/fixtures/fixture.rc)
  set_target_properties(fixture_${fixture} PROPERTIES PREFIX "" LINKER_LANGUAGE C)
  target_compile_definitions(fixture_${fixture} PRIVATE FIXTURE_${fixture_define})
  target_include_directories(fixture_${fixture} PRIVATE ${CMAKE_SOURCE_DIR}/resources ${FIXTURE_DIR})
  add_dependencies(fixture_${fixture} fixture_bitmaps)
  if(TARGET win32_test_startup_failures)
    add_dependencies(win32_test_startup_failures fixture_${fixture})
  endif()
endforeach()
else()
  message(STATUS "GoogleTest sources not found in ${MOONY_GTEST_SOURCE}: the Win32 tests are not built")
endif()

# The end-to-end tests' probe and the cost floor of scripts/measure-cost-win32 (console programs).
# The dialogs held open for scripts/screenshot-dialogs (a console program).
add_executable(dialog-showcase tools/showcase/dialog_showcase.cpp resources/moony-paws.rc)
target_link_libraries(dialog-showcase PRIVATE moony_program)

# The probe counts GDI objects and makes the damaged copies of the exe with the Win32 tests'
# own code.
add_executable(e2e-probe tools/e2e/probe.cpp tests/win32/support/gdi_objects.cpp
               tests/win32/support/damaged_resource.cpp)
target_include_directories(e2e-probe PRIVATE ${CMAKE_SOURCE_DIR}/tests/win32)
add_executable(e2e-floor tools/e2e/floor.cpp)
target_link_libraries(e2e-floor PRIVATE user32 gdi32)

# The desktop under test: monitors, DPI, display changes and a full-screen stand-in.
add_executable(display-tool tools/e2e/display.cpp)
target_link_libraries(display-tool PRIVATE user32 gdi32)

# The end-to-end cases of the real moony-paws.exe under Wine (tests/end_to_end, its driver
# drivers/win32.py), each a CTest test win32.CASE on an Xvfb of its own. A prefix (made once
# under this build folder) has one wineserver, holding a single desktop for every window and
# bound to the X display it started on, and cases change its registry (the DPI, window
# management, the Run key): each case takes one of the driver's prefixes for itself, waiting
# while all are in use, so two cases run side by side under ctest -j2. The seeded cases
# compare the program with the native build's simulator.
include(cmake/end-to-end.cmake)
add_end_to_end_cases(win32 TIMEOUT 600
                     ENVIRONMENT "MOONY_E2E_SIM=${CMAKE_SOURCE_DIR}/build/native/moony-paws-sim")

# The other Win32 tests share the Wine environment scripts/test starts (one display, one
# prefix): one at a time among themselves, beside the end-to-end cases, which have their own.
get_property(win32_registered DIRECTORY PROPERTY TESTS)
foreach(registered IN LISTS win32_registered)
  get_test_property(${registered} LABELS labels)
  if(NOT registered MATCHES "^win32\\." AND NOT "alone" IN_LIST labels)
    set_tests_properties(${registered} PROPERTIES RESOURCE_LOCK wine_environment)
  endif()
endforeach()
