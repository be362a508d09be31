# The Python package kovec (python/): the extension module kovec._kovec on libkovec.so through
# pybind11, staged with the package's Python files and the two shared libraries into
# build/<preset>/python/stage/kovec, and the wheel built from there into build/<preset>/python/dist.
# Only in the optimised native build: a library under the sanitizers cannot load into an
# interpreter that was not started with them.
set(KOVEC_PYTHON /usr/bin/python3 CACHE FILEPATH "the Python the package is built for (Debian's)")
if(NOT EXISTS ${KOVEC_PYTHON})
  message(STATUS "no Python package: ${KOVEC_PYTHON} is not there")
  return()
endif()
set(Python_EXECUTABLE ${KOVEC_PYTHON})
set(PYBIND11_FINDPYTHON ON)
find_package(pybind11 CONFIG QUIET)
if(NOT pybind11_FOUND)
  message(STATUS "no Python package: pybind11's development files are not installed")
  return()
endif()
pkg_check_modules(KOVEC_PYTHON_PNG IMPORTED_TARGET libpng)
if(NOT KOVEC_PYTHON_PNG_FOUND)
  message(STATUS "no Python package: libpng's development files are not installed")
  return()
endif()

set(kovec_python_source ${PROJECT_SOURCE_DIR}/python)
set(kovec_python_stage ${CMAKE_BINARY_DIR}/python/stage)
set(kovec_python_dist ${CMAKE_BINARY_DIR}/python/dist)

pybind11_add_module(kovec_python MODULE ${kovec_python_source}/src/module.cpp
                                        ${kovec_python_source}/src/drawing.cpp
                                        ${kovec_python_source}/src/png_file.cpp)
# Beside libkovec.so and libImagingKernel.so in the package's folder, found there wherever the
# package is installed.
set_target_properties(kovec_python PROPERTIES OUTPUT_NAME _kovec
                      LIBRARY_OUTPUT_DIRECTORY ${kovec_python_stage}/kovec
                      BUILD_WITH_INSTALL_RPATH TRUE INSTALL_RPATH "$ORIGIN")
target_compile_options(kovec_python PRIVATE ${KOVEC_WARNINGS})
target_link_libraries(kovec_python PRIVATE kovec_writers_native kovec_host imaging_kernel_host
                                           PkgConfig::KOVEC_PYTHON_PNG)

file(GLOB kovec_python_files CONFIGURE_DEPENDS ${kovec_python_source}/kovec/*.py)
configure_file(${kovec_python_source}/setup.py.in ${kovec_python_stage}/setup.py @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/python/wheel.stamp
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${kovec_python_stage}/kovec
          -DLIBRARIES=$<TARGET_FILE:kovec_host>$<SEMICOLON>$<TARGET_FILE:imaging_kernel_host>
          "-DFILES=${kovec_python_files}" -P ${kovec_python_source}/stage.cmake
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${kovec_python_dist} ${kovec_python_stage}/build
          ${kovec_python_stage}/kovec.egg-info
  COMMAND ${KOVEC_PYTHON} -m pip wheel --quiet --no-index --no-build-isolation --no-deps
          --no-cache-dir --wheel-dir ${kovec_python_dist} ${kovec_python_stage}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/python/wheel.stamp
  DEPENDS kovec_python kovec_host imaging_kernel_host ${kovec_python_files}
          ${kovec_python_source}/stage.cmake ${kovec_python_stage}/setup.py
  COMMENT "Building the kovec wheel"
  VERBATIM)
add_custom_target(kovec_wheel ALL DEPENDS ${CMAKE_BINARY_DIR}/python/wheel.stamp)

# pytest in a fresh virtual environment that the wheel is installed into, with no registry.
add_test(NAME python
         COMMAND sh ${kovec_python_source}/tests/run_in_venv.sh ${KOVEC_PYTHON}
                 ${kovec_python_dist} ${CMAKE_BINARY_DIR}/python/venv ${kovec_python_source}/tests)
set_tests_properties(python PROPERTIES TIMEOUT 600
                                       ENVIRONMENT "KOVEC_SOURCE_DIR=${PROJECT_SOURCE_DIR}")

# The in-process convert benchmark's tiny form: two files of each kind, once, both sides' outputs
# checked, no timing judged (beside kovec-convert where the build has it).
add_test(NAME bench_python_convert_tiny
         COMMAND ${KOVEC_PYTHON} ${kovec_python_source}/bench/convert_bench.py --tiny
                 ${CMAKE_BINARY_DIR}/kovec-convert)
set_tests_properties(bench_python_convert_tiny PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
