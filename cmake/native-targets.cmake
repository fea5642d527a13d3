# Native build: the engine's GoogleTest suite, its benchmarks, the soak and the simulator.
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
include(GoogleTest)

# Tests: every tests/native/test_*.cpp in one executable, with the recorders that stand in
# for the program's platform calls.
file(GLOB NATIVE_TEST_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/tests/native/test_*.cpp
     ${CMAKE_SOURCE_DIR}/tests/native/support/*.cpp)
# The pack folder reader stands behind the stand-in's pack calls, reading real folders.
add_executable(native_tests ${NATIVE_TEST_SOURCES} ${CMAKE_SOURCE_DIR}/linux_common/pack_folder.cpp)
target_include_directories(native_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/native)
target_compile_definitions(native_tests PRIVATE MOONY_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(native_tests PRIVATE moony_core GTest::gtest_main)
gtest_discover_tests(native_tests DISCOVERY_TIMEOUT 60)

# The soak: millions of ticks over a table of screens and margins, checking invariants.
file(GLOB NATIVE_SOAK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/soak_*.cpp)
if(NATIVE_SOAK_SOURCES)
  file(GLOB NATIVE_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/support/*.cpp)
  add_executable(native_soak ${NATIVE_SOAK_SOURCES} ${NATIVE_SUPPORT_SOURCES}
                 ${CMAKE_SOURCE_DIR}/linux_common/pack_folder.cpp)
  target_include_directories(native_soak PRIVATE ${CMAKE_SOURCE_DIR}/tests/native)
  target_link_libraries(native_soak PRIVATE moony_core GTest::gtest_main)
  if(NOT MOONY_SANITIZE)
    add_test(NAME native_soak COMMAND native_soak)
  endif()
endif()

# Benchmarks: built always, run by hand or by scripts/bench (never timed inside tests).
file(GLOB NATIVE_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/bench_*.cpp)
if(benchmark_FOUND AND NATIVE_BENCH_SOURCES AND NOT MOONY_SANITIZE)
  file(GLOB NATIVE_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/support/*.cpp)
  add_executable(native_benchmarks ${NATIVE_BENCH_SOURCES} ${NATIVE_SUPPORT_SOURCES}
                 ${CMAKE_SOURCE_DIR}/linux_common/pack_folder.cpp)
  target_include_directories(native_benchmarks PRIVATE ${CMAKE_SOURCE_DIR}/tests/native)
  target_link_libraries(native_benchmarks PRIVATE moony_core benchmark::benchmark_main GTest::gtest)
endif()

# The command-line simulator: the engine's window for tests, soaks and script tuning.
file(GLOB SIM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/sim/*.cpp)
if(SIM_SOURCES)
  # With the built-in cat's sheet and silhouette, for --export-pack, and the POSIX pack
  # folder reader and pack commands the Linux programs use.
  set(SIM_ART_SOURCE ${CMAKE_BINARY_DIR}/generated/sim_artwork_data.cpp)
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  add_custom_command(
    OUTPUT ${SIM_ART_SOURCE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/embed-artwork ${SIM_ART_SOURCE}
            IDB_SPRITES=${CMAKE_SOURCE_DIR}/resources/sprites.bmp
            IDB_SILHOUETTE=${CMAKE_SOURCE_DIR}/resources/silhouette.bmp
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/embed-artwork ${CMAKE_SOURCE_DIR}/resources/sprites.bmp
            ${CMAKE_SOURCE_DIR}/resources/silhouette.bmp
    COMMENT "Embedding the built-in cat's sheet for the simulator"
    VERBATIM)
  add_executable(moony-paws-sim ${SIM_SOURCES} ${SIM_ART_SOURCE}
                 ${CMAKE_SOURCE_DIR}/linux_common/artwork.cpp
                 ${CMAKE_SOURCE_DIR}/linux_common/pack_folder.cpp
                 ${CMAKE_SOURCE_DIR}/linux_common/pack_commands.cpp)
  target_include_directories(moony-paws-sim PRIVATE ${CMAKE_BINARY_DIR})
  target_link_libraries(moony-paws-sim PRIVATE moony_core)
endif()

# The layer rule of the program's folders: a file that includes upward fails this test,
# which names it.
find_package(Python3 COMPONENTS Interpreter QUIET)
if(Python3_Interpreter_FOUND)
  add_test(NAME layer_rule COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/check-layers ${CMAKE_SOURCE_DIR})
endif()

# Every settings key, with its default, in README.md, release/README.txt and the manual page:
# a key missing from one fails this test, which names the file and the key. The checker is
# itself checked on documents with one fault each, which it must name.
if(Python3_Interpreter_FOUND)
  add_test(NAME settings_keys_documented
           COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/check-settings-keys ${CMAKE_SOURCE_DIR})
  add_test(NAME settings_keys_checker_finds_faults
           COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/check-settings-keys
                   ${CMAKE_SOURCE_DIR}/tests/native/fixtures/settings-keys-faults)
  set_tests_properties(settings_keys_checker_finds_faults PROPERTIES PASS_REGULAR_EXPRESSION
    "README.md: the key Walk On Windows is missing.*release/README.txt: the key Timer shows 100, not its default 150.*release/README.txt: the key Pet shows tabby, not its default \\(empty\\).*moony-paws.1.in:2: says \"all two keys\", but there are 4 keys")
endif()
