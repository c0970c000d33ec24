# Run with cmake -P: configures and builds SOURCE_DIR/tests/tsan in WORK_DIR with the compiler and
# Qt of the build under test, then runs its test; any report of ThreadSanitizer fails it.
cmake_minimum_required(VERSION 3.25)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}${err}")
  endif()
  message(STATUS "${what}: done")
endfunction()

run("configure" ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/tsan -B ${WORK_DIR} -G ${GENERATOR}
  -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQt6_DIR=${QT_DIR})
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
run("build" ${CMAKE_COMMAND} --build ${WORK_DIR} --parallel ${cores})
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{TSAN_OPTIONS} "halt_on_error=1:second_deadlock_stack=1")
run("two threads under ThreadSanitizer" ${WORK_DIR}/platform_thread_tsan)
