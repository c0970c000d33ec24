# Run with cmake -P. Installs the build tree BUILD_DIR into WORK_DIR/prefix, then, each in a fresh
# build folder given only that prefix and Qt's location:
#   1. checks that exactly the public headers are installed;
#   2. builds the two example hosts with find_package and runs them offscreen;
#   3. compiles each installed header on its own;
#   4. configures a host that takes in the source tree with add_subdirectory, one with
#      FetchContent, and one with the README's FetchContent recipe (from the source tree's git
#      repository), with GoogleTest and Qt Test out of reach.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

# Every step runs in the same compiler and build type as the build under test; a sanitized build's
# static libraries need the sanitizer runtime in whatever links them.
set(common -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
  -DQt6_DIR=${QT_DIR})
if(SANITIZE_FLAGS)
  list(APPEND common -DCMAKE_CXX_FLAGS=${SANITIZE_FLAGS} -DCMAKE_EXE_LINKER_FLAGS=${SANITIZE_FLAGS})
endif()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}${err}")
  endif()
  message(STATUS "${what}: done")
  set(output "${out}" PARENT_SCOPE)
endfunction()

function(build what source binary)
  run("${what}: configure" ${CMAKE_COMMAND} -S ${source} -B ${binary} ${common} ${ARGN})
  run("${what}: build" ${CMAKE_COMMAND} --build ${binary} --parallel 4)
endfunction()

run("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# 1. The installed headers are the public ones, no more and no fewer.
file(GLOB installed RELATIVE ${prefix}/include/Scribolant ${prefix}/include/Scribolant/*)
set(public "")
foreach(dir platform/graphics platform/controls component)
  file(GLOB names RELATIVE ${SOURCE_DIR}/${dir}/include/Scribolant
    ${SOURCE_DIR}/${dir}/include/Scribolant/*.h)
  list(APPEND public ${names})
endforeach()
list(SORT installed)
list(SORT public)
if(NOT installed STREQUAL public)
  message(FATAL_ERROR "installed headers:\n  ${installed}\npublic headers:\n  ${public}")
endif()
file(GLOB_RECURSE stray ${prefix}/include/*)
list(LENGTH stray count)
list(LENGTH public public_count)
if(NOT count EQUAL public_count)
  message(FATAL_ERROR "files installed beside the public headers:\n  ${stray}")
endif()

# 2. The example host, configured from its own folder as a host program would be.
build("example host" ${SOURCE_DIR}/examples/host ${WORK_DIR}/host -DCMAKE_PREFIX_PATH=${prefix})
run("example host: run" ${WORK_DIR}/host/ScribolantHost --quit-after-start)
if(NOT output MATCHES "^1 caption \"Hello\" at \\(20,30\\)\n")
  message(FATAL_ERROR "example host printed:\n${output}")
endif()

# The Qt example, a plain Qt Widgets program, the same way; its self-test run's saved picture is
# compared with the reference painter's by the test program of this build.
build("Qt example" ${SOURCE_DIR}/examples/qt-host ${WORK_DIR}/qt-host -DCMAKE_PREFIX_PATH=${prefix})
if(QT_HOST_TEST)
  set(ENV{SCRIBOLANT_QT_HOST} ${WORK_DIR}/qt-host/ScribolantQtHost)
  run("Qt example: self-test against the reference" ${QT_HOST_TEST})
  unset(ENV{SCRIBOLANT_QT_HOST})
endif()

# 3. Each header on its own.
build("headers" ${CMAKE_CURRENT_LIST_DIR}/headers ${WORK_DIR}/headers -DCMAKE_PREFIX_PATH=${prefix})

# 4. The source tree taken in by a host, on a machine without the test and benchmark libraries:
# with add_subdirectory, with FetchContent from the folder, and with the README's FetchContent
# recipe as it stands there, its repository being this source tree's (by a file:// URL).
set(howto ${WORK_DIR}/readme-recipe.cmake)
file(READ ${SOURCE_DIR}/README.md readme)
if(NOT readme MATCHES "(FetchContent_Declare\\(Scribolant[^)]*\\))")
  message(FATAL_ERROR "README.md has no FetchContent_Declare(Scribolant ...) recipe")
endif()
string(REGEX REPLACE "GIT_REPOSITORY[ \t]+[^ \t\n)]+" "GIT_REPOSITORY file://${SOURCE_DIR}"
  recipe "${CMAKE_MATCH_1}")
file(WRITE ${howto} "${recipe}\nFetchContent_MakeAvailable(Scribolant)\n")
set(ways add_subdirectory FetchContent)
find_program(GIT git)
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --verify --quiet main
  RESULT_VARIABLE no_main OUTPUT_QUIET ERROR_QUIET)
if(GIT AND no_main EQUAL 0)
  list(APPEND ways README)
else()
  message(STATUS "README recipe: skipped, ${SOURCE_DIR} is no git repository with a branch main")
endif()
foreach(how ${ways})
  run("${how} host: configure" ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/subproject
    -B ${WORK_DIR}/${how} ${common} -DHOW=${how} -DSCRIBOLANT_SOURCE_DIR=${SOURCE_DIR}
    -DRECIPE=${howto} -DFETCHCONTENT_BASE_DIR=${WORK_DIR}/${how}-deps
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON)
endforeach()
