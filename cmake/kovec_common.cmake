# Helpers shared by the Windows and the host build.

# Floating point exactly as written: SSE2 in single and double precision, no contraction.
set(KOVEC_MATH_FLAGS -msse2 -mfpmath=sse -ffp-contract=off)
set(KOVEC_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# The .cpp files of the given families. Files named *_host.cpp implement a platform seam for
# the native host build alone; the Windows build implements the same seam in its own families.
function(kovec_family_sources out)
  set(all)
  foreach(family IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${family}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  if(WIN32)
    list(FILTER all EXCLUDE REGEX "_host\\.cpp$")
  endif()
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

# The metafile reader calls nothing of the platform and builds natively as well: every metafile
# source but the specified import and export, which go through the platform's metafiles, and
# the *_win.cpp files.
file(GLOB KOVEC_PORTABLE_METAFILE CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/metafile/*.cpp)
list(FILTER KOVEC_PORTABLE_METAFILE EXCLUDE REGEX "/metafile/(export|import|import_record)\\.cpp$|_win\\.cpp$")

# The reader's unit tests, one for each portable metafile source that has one (metafile/x.cpp
# is tested by tests/metafile/x_test.cpp). They reach inside the library and run in the host
# build only; the test of the import's exports (metafile_import_test.cpp) calls the public
# interface and runs in both builds.
set(KOVEC_READER_UNIT_TESTS)
foreach(source IN LISTS KOVEC_PORTABLE_METAFILE)
  get_filename_component(name ${source} NAME_WE)
  set(test ${PROJECT_SOURCE_DIR}/tests/metafile/${name}_test.cpp)
  if(EXISTS ${test} AND NOT name STREQUAL "metafile_import" AND NOT name MATCHES "_check$")
    list(APPEND KOVEC_READER_UNIT_TESTS ${test})
  endif()
endforeach()
# Parts of the reader that are a header alone (x.h without x.cpp) have their tests too.
file(GLOB KOVEC_READER_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/metafile/*.h)
foreach(header IN LISTS KOVEC_READER_HEADERS)
  get_filename_component(name ${header} NAME_WE)
  set(test ${PROJECT_SOURCE_DIR}/tests/metafile/${name}_test.cpp)
  if(EXISTS ${test} AND NOT EXISTS ${PROJECT_SOURCE_DIR}/metafile/${name}.cpp)
    list(APPEND KOVEC_READER_UNIT_TESTS ${test})
  endif()
endforeach()
