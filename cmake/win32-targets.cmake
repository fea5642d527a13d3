# Win32 build: the shell library, moony-paws.exe and the Win32 test executables.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# Everything of the program but its entry, so that the Win32 tests link the real code.
file(GLOB SHELL_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/app/*.cpp
     ${CMAKE_SOURCE_DIR}/settings/*.cpp
     ${CMAKE_SOURCE_DIR}/render/*.cpp
     ${CMAKE_SOURCE_DIR}/about/*.cpp)
list(REMOVE_ITEM SHELL_SOURCES
     ${CMAKE_SOURCE_DIR}/app/main.cpp
     ${CMAKE_SOURCE_DIR}/settings/settings_values.cpp)
add_library(moony_shell STATIC ${SHELL_SOURCES})
target_link_libraries(moony_shell PUBLIC moony_core user32 gdi32 comctl32 kernel32)
# The engine calls back into the shell (script_message, the drag hooks): a cycle of two
# static libraries, which CMake resolves by repeating them on the link line.
target_link_libraries(moony_core INTERFACE moony_shell)

add_executable(moony-paws WIN32 app/main.cpp resources/moony-paws.rc)
target_link_libraries(moony-paws PRIVATE moony_shell)
target_include_directories(moony-paws PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(moony-paws PROPERTIES OUTPUT_NAME moony-paws)

# GoogleTest built from the sources Debian's googletest package ships, with this toolchain.
# Without them (a plain Windows machine, say) only the program and its tools are built.
set(MOONY_GTEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest sources for the Win32 tests")
if(EXISTS ${MOONY_GTEST_SOURCE}/CMakeLists.txt)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${MOONY_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# One executable per tests/win32/test_*.cpp, each a single CTest test: every Wine start
# costs a second or more, so GoogleTest runs the cases inside one process.
file(GLOB WIN32_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/support/*.cpp)
file(GLOB WIN32_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/test_*.cpp)
foreach(test_source ${WIN32_TEST_SOURCES})
  get_filename_component(test_name ${test_source} NAME_WE)
  add_executable(win32_${test_name} ${test_source} ${WIN32_SUPPORT_SOURCES} resources/moony-paws.rc)
  target_include_directories(win32_${test_name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/win32)
  target_compile_definitions(win32_${test_name} PRIVATE MOONY_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(win32_${test_name} PRIVATE moony_shell gtest gtest_main)
  add_test(NAME win32_${test_name} COMMAND win32_${test_name})
  set_tests_properties(win32_${test_name} PROPERTIES TIMEOUT 900)
endforeach()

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

# The end-to-end tests' probe and the cost floor of scripts/measure-cost (console programs).
# The probe makes the e2e tests' damaged copies of the exe with the Win32 tests' own code.
add_executable(e2e-probe tools/e2e/probe.cpp tests/win32/support/damaged_resource.cpp)
target_include_directories(e2e-probe PRIVATE ${CMAKE_SOURCE_DIR}/tests/win32)
add_executable(e2e-floor tools/e2e/floor.cpp)
target_link_libraries(e2e-floor PRIVATE user32 gdi32)
