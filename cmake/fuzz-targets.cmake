# Fuzz build (clang, libFuzzer, with MOONY_SANITIZE for AddressSanitizer and
# UndefinedBehaviorSanitizer): the loader's harness over the engine, built alone so that
# the build stays small. scripts/fuzz-loader runs it.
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
