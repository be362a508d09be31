# Helpers shared by the Windows and the host build.

# Floating point exactly as written: SSE2 in single and double precision, no contraction.
set(KOVEC_MATH_FLAGS -msse2 -mfpmath=sse -ffp-contract=off)
set(KOVEC_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# The .cpp files of the given source folders. A folder that holds none is an error: a folder
# moved or renamed must not leave the build without its sources.
function(kovec_family_sources out)
  set(all)
  foreach(family IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${family}/*.cpp)
    if(NOT found)
      message(FATAL_ERROR "source folder ${family} holds no .cpp file")
    endif()
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# The sources of a family's test program: its tests (*_test.cpp) and their helpers. Files
# named *_win_test.cpp or *_win.cpp need Windows.
function(kovec_test_sources out family with_windows)
  file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${family}/*.cpp)
  if(NOT with_windows)
    list(FILTER found EXCLUDE REGEX "_win(_test)?\\.cpp$")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

file(GLOB KOVEC_TEST_SUPPORT CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)

# The metafile tests by folder: tests/metafile itself holds the tests through the public
# interface and the platform (Windows build), unit/ the reader's unit tests that reach inside the
# library (host build), checks/ the tests of the byte walks (both builds, but for the *_win_test
# files, which import through the platform as well), support/ the helpers.
# The tests of the faithful import's exports and of hostile files through them call the public
# interface and run in both builds.
set(KOVEC_METAFILE_TESTS ${PROJECT_SOURCE_DIR}/tests/metafile)
set(KOVEC_METAFILE_BOTH_TEST ${KOVEC_METAFILE_TESTS}/metafile_import_test.cpp
                             ${KOVEC_METAFILE_TESTS}/hostile_files_test.cpp)
file(GLOB KOVEC_METAFILE_UNIT_TESTS CONFIGURE_DEPENDS ${KOVEC_METAFILE_TESTS}/unit/*.cpp)

# Every test source must be built by some program of some build: a *_test.cpp in a folder no
# program takes its tests from fails the configuration instead of dropping out unnoticed.
set(KOVEC_TEST_FOLDERS ${KOVEC_PORTABLE_TESTS} ${KOVEC_WINDOWS_TESTS} metafile/unit metafile/checks
    engine_doubles cairo)
file(GLOB_RECURSE kovec_all_tests RELATIVE ${PROJECT_SOURCE_DIR}/tests CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/tests/*_test.cpp)
foreach(test IN LISTS kovec_all_tests)
  get_filename_component(folder ${test} DIRECTORY)
  if(NOT folder IN_LIST KOVEC_TEST_FOLDERS)
    message(FATAL_ERROR "tests/${test} lies in a folder no test program builds")
  endif()
endforeach()
