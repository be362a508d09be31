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
