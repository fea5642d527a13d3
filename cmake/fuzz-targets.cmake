# Fuzz build (clang, libFuzzer, with MOONY_SANITIZE for AddressSanitizer and
# UndefinedBehaviorSanitizer): the harnesses over the engine, built alone so that the build
# stays small. scripts/fuzz-loader runs the loader's, scripts/fuzz the others.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "MOONY_FUZZ needs clang (libFuzzer): use the fuzz preset")
endif()

# The engine is instrumented for coverage; only the harness links libFuzzer's main.
target_compile_options(moony_core PRIVATE -fsanitize=fuzzer-no-link)

set(FUZZ_DIR ${CMAKE_SOURCE_DIR}/tests/fuzz)
add_executable(fuzz_loader ${FUZZ_DIR}/fuzz_loader.cpp ${FUZZ_DIR}/script_text.cpp
               ${CMAKE_SOURCE_DIR}/tools/sim/quiet_platform.cpp)
target_compile_options(fuzz_loader PRIVATE -fsanitize=fuzzer)
target_link_options(fuzz_loader PRIVATE -fsanitize=fuzzer)
target_link_libraries(fuzz_loader PRIVATE moony_core)

# Writes the built-in script as a seed, so the corpus can be brought up to date with it.
add_executable(fuzz_write_seed ${FUZZ_DIR}/write_seed.cpp ${FUZZ_DIR}/script_text.cpp
               ${CMAKE_SOURCE_DIR}/tools/sim/quiet_platform.cpp)
target_link_libraries(fuzz_write_seed PRIVATE moony_core)

# Every committed seed once, as a quick check; the timed run is scripts/fuzz-loader's.
add_test(NAME fuzz_loader_corpus COMMAND fuzz_loader -runs=0 ${FUZZ_DIR}/corpus)

# The Option dialog's field check, the command line, the world mapping, the settings
# file's reader and merge-writer and the pet pack reader, each against its own rules
# (tests/fuzz/fuzz_*.cpp); scripts/fuzz runs them for a while, CTest over their committed
# seeds once.
foreach(harness option_rules command_line world settings_text pack)
  add_executable(fuzz_${harness} ${FUZZ_DIR}/fuzz_${harness}.cpp
                 ${CMAKE_SOURCE_DIR}/tools/sim/quiet_platform.cpp)
  target_compile_options(fuzz_${harness} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${harness} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${harness} PRIVATE moony_core)
  add_test(NAME fuzz_${harness}_seeds COMMAND fuzz_${harness} -runs=0 ${FUZZ_DIR}/${harness})
endforeach()

# The Linux programs' readers of what other programs hand them: the compositor's keymap, the
# autostart entry, the window manager's X properties (with the engine's cut of the window
# stack into floors) and Xft.dpi's value, each with the one source that reads it
# (tests/fuzz/fuzz_*.cpp); scripts/fuzz runs them for a while, CTest over their seeds once.
set(fuzz_keymap_source wayland/keymap.cpp)
set(fuzz_autostart_source linux_common/start_at_login.cpp)
set(fuzz_x_properties_source x11/window_properties.cpp)
set(fuzz_xft_dpi_source linux_common/xft_dpi_value.cpp)
foreach(harness keymap autostart x_properties xft_dpi)
  add_executable(fuzz_${harness} ${FUZZ_DIR}/fuzz_${harness}.cpp
                 ${CMAKE_SOURCE_DIR}/${fuzz_${harness}_source})
  target_compile_options(fuzz_${harness} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${harness} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${harness} PRIVATE moony_core)
  add_test(NAME fuzz_${harness}_seeds COMMAND fuzz_${harness} -runs=0 ${FUZZ_DIR}/${harness})
endforeach()
