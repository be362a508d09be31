# A toolchain file for 32-bit Windows programs built with mingw-w64 (i686) against this SDK:
#
#   cmake -S . -B build --toolchain <sdk>/lib/cmake/kovec/mingw-w64-i686.cmake \
#         -DCMAKE_PREFIX_PATH=<sdk>
#
# It searches for packages, libraries and headers only in the target's own tree
# (/usr/i686-w64-mingw32, or CMAKE_FIND_ROOT_PATH as given) and in this SDK, whose folder it adds
# to the roots, so that find_package(kovec) finds the SDK under
# CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY as well.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

# The programs need no runtime DLL of the compiler beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# A toolchain file is read again for every check CMake compiles: each root is added once.
get_filename_component(_kovec_sdk_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
foreach(_kovec_root /usr/i686-w64-mingw32 "${_kovec_sdk_root}")
  if(EXISTS "${_kovec_root}" AND NOT _kovec_root IN_LIST CMAKE_FIND_ROOT_PATH)
    list(APPEND CMAKE_FIND_ROOT_PATH "${_kovec_root}")
  endif()
endforeach()
unset(_kovec_root)
unset(_kovec_sdk_root)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
