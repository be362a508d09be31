# The portable subsystems built natively with AddressSanitizer and UBSan, against a native copy
# of the imaging kernel: as 32-bit code (KOVEC_HOST_ARCH x86, the record layouts of the 32-bit
# DLL) or as x86-64 code (x64, the layouts of the 64-bit DLL), where the library and the kernel
# are shared libraries with the same C interface, for native programs to link. With KOVEC_FUZZ
# (the fuzz preset, with clang) the same libraries carry libFuzzer's coverage instrumentation and
# the build makes the fuzz targets of tests/fuzz instead of the tests.
set(KOVEC_HOST_ARCH x86 CACHE STRING "x86 (32-bit, static libraries) or x64 (64-bit, shared libraries)")
set_property(CACHE KOVEC_HOST_ARCH PROPERTY STRINGS x86 x64)
if(KOVEC_HOST_ARCH STREQUAL "x64")
  set(KOVEC_ARCH_FLAG -m64)
  set(KOVEC_HOST_LIBRARY SHARED)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
else()
  set(KOVEC_ARCH_FLAG -m32)
  set(KOVEC_HOST_LIBRARY STATIC)
endif()
# The native preset builds the same libraries optimised and without the sanitizers, for programs
# and the Python package to use (KOVEC_SANITIZERS off).
option(KOVEC_SANITIZERS "build with AddressSanitizer and UBSan" ON)
if(KOVEC_SANITIZERS)
  set(KOVEC_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
else()
  set(KOVEC_SANITIZE)
endif()
add_compile_options(${KOVEC_ARCH_FLAG} ${KOVEC_MATH_FLAGS} ${KOVEC_SANITIZE})
add_link_options(${KOVEC_ARCH_FLAG} ${KOVEC_SANITIZE})
if(KOVEC_FUZZ)
  add_compile_options(-O1 -fsanitize=fuzzer-no-link)
endif()

add_library(imaging_kernel_host ${KOVEC_HOST_LIBRARY} ${PROJECT_SOURCE_DIR}/imaging/memory.cpp
                                       ${PROJECT_SOURCE_DIR}/imaging/files.cpp)
target_include_directories(imaging_kernel_host PUBLIC ${PROJECT_SOURCE_DIR}/imaging)
target_compile_options(imaging_kernel_host PRIVATE ${KOVEC_WARNINGS})

# The native renderer (cairo/) in the 64-bit builds, where Cairo's development files are.
set(KOVEC_NATIVE_RENDERER OFF)
if(KOVEC_HOST_ARCH STREQUAL "x64" AND NOT KOVEC_FUZZ)
  find_package(PkgConfig)
  if(PkgConfig_FOUND)
    pkg_check_modules(KOVEC_CAIRO IMPORTED_TARGET cairo cairo-ft cairo-pdf)
  endif()
  if(KOVEC_CAIRO_FOUND)
    set(KOVEC_NATIVE_RENDERER ON)
    list(APPEND KOVEC_HOST_FAMILIES cairo)
  else()
    message(STATUS "no native renderer: Cairo's development files are not installed")
  endif()
endif()
kovec_family_sources(KOVEC_SOURCES ${KOVEC_PORTABLE_FAMILIES} ${KOVEC_HOST_FAMILIES})
add_library(kovec_host ${KOVEC_HOST_LIBRARY} ${KOVEC_SOURCES})
# The shared libraries' names, as on Windows: libkovec.so and libImagingKernel.so.
set_target_properties(kovec_host PROPERTIES OUTPUT_NAME kovec)
set_target_properties(imaging_kernel_host PROPERTIES OUTPUT_NAME ImagingKernel)
target_compile_definitions(kovec_host PUBLIC KOVEC_BUILD)
target_compile_options(kovec_host PRIVATE ${KOVEC_WARNINGS} -fno-exceptions -fno-rtti)
target_include_directories(kovec_host PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
target_link_libraries(kovec_host PUBLIC imaging_kernel_host)

# The faithful import measures text with the machine's fonts, through fontconfig and FreeType,
# where their development files for the build's architecture are installed; without them (or
# with KOVEC_TEXT_FONTS off) it estimates text sizes.
option(KOVEC_TEXT_FONTS "measure imported text with fontconfig and FreeType" ON)
if(KOVEC_HOST_ARCH STREQUAL "x64")
  set(kovec_library_dir /usr/lib/x86_64-linux-gnu)
else()
  set(kovec_library_dir /usr/lib/i386-linux-gnu)
endif()
find_library(KOVEC_FREETYPE_LIBRARY freetype PATHS ${kovec_library_dir} NO_DEFAULT_PATH)
find_library(KOVEC_FONTCONFIG_LIBRARY fontconfig PATHS ${kovec_library_dir} NO_DEFAULT_PATH)
find_path(KOVEC_FREETYPE_INCLUDE ft2build.h PATH_SUFFIXES freetype2)
find_path(KOVEC_FONTCONFIG_INCLUDE fontconfig/fontconfig.h)
if(KOVEC_TEXT_FONTS AND KOVEC_FREETYPE_LIBRARY AND KOVEC_FONTCONFIG_LIBRARY
   AND KOVEC_FREETYPE_INCLUDE AND KOVEC_FONTCONFIG_INCLUDE)
  message(STATUS "text measured with fontconfig and FreeType")
  target_compile_definitions(kovec_host PUBLIC KOVEC_WITH_FREETYPE)
  target_include_directories(kovec_host PRIVATE ${KOVEC_FREETYPE_INCLUDE} ${KOVEC_FONTCONFIG_INCLUDE})
  target_link_libraries(kovec_host PRIVATE ${KOVEC_FREETYPE_LIBRARY} ${KOVEC_FONTCONFIG_LIBRARY})
else()
  message(STATUS "text sizes estimated: no fontconfig and FreeType for ${KOVEC_HOST_ARCH}")
endif()
if(KOVEC_NATIVE_RENDERER)
  target_compile_definitions(kovec_host PUBLIC KOVEC_WITH_CAIRO)
  target_link_libraries(kovec_host PRIVATE PkgConfig::KOVEC_CAIRO)
endif()

if(KOVEC_FUZZ)
  enable_testing()
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/fuzz ${CMAKE_BINARY_DIR}/fuzz)
  return()
endif()

if(KOVEC_NATIVE_RENDERER)
  include(${PROJECT_SOURCE_DIR}/tools/native.cmake)
endif()

# Windows-only test support is named *_win.cpp.
list(FILTER KOVEC_TEST_SUPPORT EXCLUDE REGEX "_win\\.cpp$")

enable_testing()
add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

foreach(family IN LISTS KOVEC_PORTABLE_TESTS)
  kovec_test_sources(sources ${family} FALSE)
  if(NOT sources)
    continue()
  endif()
  add_executable(${family}_tests ${sources} ${KOVEC_TEST_SUPPORT})
  target_include_directories(${family}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${family}_tests PRIVATE ${KOVEC_WARNINGS})
  target_link_libraries(${family}_tests PRIVATE gtest kovec_host)
  add_test(NAME ${family} COMMAND ${family}_tests)
  set_tests_properties(${family} PROPERTIES TIMEOUT 600
                                            ENVIRONMENT "KOVEC_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endforeach()

# The native renderer's tests (tests/cairo), where it is built: the pictures it draws, probed
# pixel by pixel, with the PNG encoder for looking at them (KOVEC_CAIRO_IMAGES=DIR).
if(KOVEC_NATIVE_RENDERER)
  kovec_test_sources(KOVEC_CAIRO_TESTS cairo FALSE)
  add_executable(cairo_tests ${KOVEC_CAIRO_TESTS} ${KOVEC_TEST_SUPPORT})
  target_include_directories(cairo_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(cairo_tests PRIVATE ${KOVEC_WARNINGS})
  target_link_libraries(cairo_tests PRIVATE gtest kovec_host kovec_writers_native)
  add_test(NAME cairo COMMAND cairo_tests)
  set_tests_properties(cairo PROPERTIES TIMEOUT 600
                                        ENVIRONMENT "KOVEC_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endif()

# The metafile byte walks call nothing of the platform: their own tests (tests/metafile/checks,
# but for those that import through the platform as well) run here too, so that the sanitizers
# watch every read of the mutated bytes they are fed.
kovec_test_sources(KOVEC_METAFILE_CHECK_TESTS metafile/checks FALSE)
add_executable(metafile_check_tests ${KOVEC_METAFILE_CHECK_TESTS}
                                    ${KOVEC_METAFILE_TESTS}/support/metafile_records.cpp
                                    ${KOVEC_TEST_SUPPORT})
target_include_directories(metafile_check_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_options(metafile_check_tests PRIVATE ${KOVEC_WARNINGS})
target_link_libraries(metafile_check_tests PRIVATE gtest kovec_host)
add_test(NAME metafile_checks COMMAND metafile_check_tests)
set_tests_properties(metafile_checks PROPERTIES TIMEOUT 600)

# The metafile reader's tests: its unit tests, the test of its exports and the byte builders
# they share, natively under the sanitizers.
add_executable(metafile_reader_tests ${KOVEC_METAFILE_UNIT_TESTS} ${KOVEC_METAFILE_BOTH_TEST}
                                     ${KOVEC_METAFILE_TESTS}/support/metafile_records.cpp
                                     ${KOVEC_METAFILE_TESTS}/support/dib_fixtures.cpp
                                     ${KOVEC_METAFILE_TESTS}/support/measured_texts.cpp
                                     ${KOVEC_TEST_SUPPORT})
target_include_directories(metafile_reader_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_options(metafile_reader_tests PRIVATE ${KOVEC_WARNINGS})
target_link_libraries(metafile_reader_tests PRIVATE gtest kovec_host)
add_test(NAME metafile_reader COMMAND metafile_reader_tests)
set_tests_properties(metafile_reader PROPERTIES TIMEOUT 600
                                                ENVIRONMENT "KOVEC_SOURCE_DIR=${PROJECT_SOURCE_DIR}")

# The metafile rooms include only downwards (metafile/README.md).
add_test(NAME metafile_rooms COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                                     -P ${PROJECT_SOURCE_DIR}/cmake/metafile_rooms.cmake)
