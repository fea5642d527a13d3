# The end-to-end cases of tests/end_to_end, each a CTest test named BACKEND.CASE (x11.start,
# win32.drag, ...): pytest lists the cases at configure time, and each test runs its one case
# with the programs of this build. Every case makes a display of its own, so cases that need
# no shared resource run side by side under ctest -j.
find_program(MOONY_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(MOONY_END_TO_END_DIR ${CMAKE_SOURCE_DIR}/tests/end_to_end)

# add_end_to_end_cases(BACKEND [LOCK name] [ENVIRONMENT var=value...])
function(add_end_to_end_cases backend)
  cmake_parse_arguments(E2E "" "LOCK;TIMEOUT" "ENVIRONMENT" ${ARGN})
  if(NOT E2E_TIMEOUT)
    set(E2E_TIMEOUT 300)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${MOONY_END_TO_END_DIR}/*.py)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sources})
  execute_process(COMMAND ${MOONY_DEBIAN_PYTHON} -m pytest --collect-only -q -o addopts=-pno:cacheprovider
                          --backend ${backend} ${MOONY_END_TO_END_DIR}
                  WORKING_DIRECTORY ${MOONY_END_TO_END_DIR}
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(WARNING "The end-to-end cases for ${backend} are not registered: pytest (python3-pytest) "
                    "could not list them:\n${listing}${errors}")
    return()
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(count 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^:]+)::test_([A-Za-z0-9_]+)\\[${backend}\\]$")
      set(name ${backend}.${CMAKE_MATCH_2})
      add_test(NAME ${name}
               COMMAND ${MOONY_DEBIAN_PYTHON} -m pytest --backend ${backend}
                       --build ${backend}=${CMAKE_BINARY_DIR} ${line}
               WORKING_DIRECTORY ${MOONY_END_TO_END_DIR})
      set_tests_properties(${name} PROPERTIES TIMEOUT ${E2E_TIMEOUT} LABELS end_to_end
                           ENVIRONMENT "${E2E_ENVIRONMENT}")
      if(E2E_LOCK)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${E2E_LOCK})
      endif()
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  message(STATUS "End-to-end cases for ${backend}: ${count}")
endfunction()
