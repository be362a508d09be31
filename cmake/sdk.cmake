# The SDK callers build against, kovec-sdk-<version>.zip in the 32-bit build directory (make dist
# copies it to out/): for each architecture (x86, x64) the DLLs and programs (bin/ARCH/) and
# import libraries for mingw-w64 and for MSVC-style linkers with the .def files they are made
# from (lib/ARCH/); the two headers (include/), a CMake package that picks the architecture of
# the caller's toolchain, with a mingw-w64 toolchain file for each architecture
# (lib/cmake/kovec/), the README and the licence. Each Windows build
# installs its architecture's part and the shared files; the 32-bit build packs the zip from
# both install trees, so `cmake --install build/windows --prefix DIR` followed by the same for
# build/windows-x64 lays out the same SDK in DIR.
include(CMakePackageConfigHelpers)

set(KOVEC_SDK_NAME kovec-sdk-${PROJECT_VERSION})
set(KOVEC_SDK_ZIP ${CMAKE_BINARY_DIR}/${KOVEC_SDK_NAME}.zip)

# COFF import libraries in the short form MSVC-style linkers read, made from the same .def files
# as the mingw-w64 ones; -k keeps the stdcall decoration on the symbols a caller links against
# while the DLL is asked for the undecorated name it exports.
find_program(KOVEC_COFF_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
if(KOVEC_ARCH STREQUAL "x64")
  set(coff_machine i386:x86-64)
else()
  set(coff_machine i386)
endif()
set(KOVEC_COFF_LIBS)
set(KOVEC_SDK_DEFS)
foreach(pair "kovec|${PROJECT_SOURCE_DIR}/kovec.def"
             "ImagingKernel|${PROJECT_SOURCE_DIR}/imaging/ImagingKernel.def")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 def)
  kovec_def(def ${def})
  set(lib ${CMAKE_BINARY_DIR}/lib/${name}.lib)
  add_custom_command(OUTPUT ${lib}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/lib
    COMMAND ${KOVEC_COFF_DLLTOOL} -m ${coff_machine} -k -d ${def} -D ${name}.dll -l ${lib}
    DEPENDS ${def} VERBATIM)
  list(APPEND KOVEC_COFF_LIBS ${lib})
  list(APPEND KOVEC_SDK_DEFS ${def})
endforeach()

set(package ${CMAKE_BINARY_DIR}/sdk-package)
configure_file(${PROJECT_SOURCE_DIR}/cmake/kovecConfig.cmake.in ${package}/kovecConfig.cmake @ONLY)
# One package for both architectures: the version file accepts a consumer of either.
write_basic_package_version_file(${package}/kovecConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion
                                 ARCH_INDEPENDENT)

set(KOVEC_SDK_PROGRAMS kovec ImagingKernel kovgl11n kovdx11n kovec-render kovec-view)
foreach(target IN LISTS KOVEC_SDK_PROGRAMS)
  install(FILES $<TARGET_FILE:${target}> DESTINATION bin/${KOVEC_ARCH} COMPONENT sdk)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/include/kovec.h ${PROJECT_SOURCE_DIR}/imaging/ImagingKernel.h
        DESTINATION include COMPONENT sdk)
install(FILES ${CMAKE_BINARY_DIR}/lib/libkovec_import.a DESTINATION lib/${KOVEC_ARCH}
        RENAME libkovec.dll.a COMPONENT sdk)
install(FILES ${CMAKE_BINARY_DIR}/lib/libimaging_kernel.a DESTINATION lib/${KOVEC_ARCH}
        RENAME libImagingKernel.dll.a COMPONENT sdk)
install(FILES ${KOVEC_COFF_LIBS} ${KOVEC_SDK_DEFS} DESTINATION lib/${KOVEC_ARCH} COMPONENT sdk)
install(FILES ${package}/kovecConfig.cmake ${package}/kovecConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/sdk/mingw-w64-i686.cmake
              ${PROJECT_SOURCE_DIR}/cmake/sdk/mingw-w64-x86_64.cmake
        DESTINATION lib/cmake/kovec COMPONENT sdk)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .
        COMPONENT sdk)
# The pictures the README shows.
file(GLOB KOVEC_SDK_DOCS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*)
if(KOVEC_SDK_DOCS)
  install(FILES ${KOVEC_SDK_DOCS} DESTINATION docs COMPONENT sdk)
endif()

# What the 64-bit build installs comes in whole; the 32-bit build packs the zip.
add_custom_target(sdk_parts ALL DEPENDS ${KOVEC_SDK_PROGRAMS} kovec_import_lib imaging_kernel_lib
                                        ${KOVEC_COFF_LIBS})
if(NOT KOVEC_ARCH STREQUAL "x86")
  return()
endif()

# The zip, packed anew each time from the install trees of this build and of the 64-bit one
# (make dist and make test build that first).
set(KOVEC_SDK_X64_BUILD ${PROJECT_SOURCE_DIR}/build/windows-x64
    CACHE PATH "the 64-bit Windows build whose part the SDK ships")
set(stage ${CMAKE_BINARY_DIR}/sdk-stage)
add_custom_target(sdk
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component sdk
          --prefix ${stage}/${KOVEC_SDK_NAME}
  COMMAND ${CMAKE_COMMAND} --install ${KOVEC_SDK_X64_BUILD} --component sdk
          --prefix ${stage}/${KOVEC_SDK_NAME}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${KOVEC_SDK_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${KOVEC_SDK_ZIP}
          --format=zip ${KOVEC_SDK_NAME}
  DEPENDS sdk_parts
  COMMENT "Packing ${KOVEC_SDK_NAME}.zip (x86 and x64)" VERBATIM)

add_custom_target(dist
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_SOURCE_DIR}/out
  COMMAND ${CMAKE_COMMAND} -E copy ${KOVEC_SDK_ZIP} ${PROJECT_SOURCE_DIR}/out/
  COMMAND ${CMAKE_COMMAND} -E echo "wrote ${PROJECT_SOURCE_DIR}/out/${KOVEC_SDK_NAME}.zip"
  DEPENDS sdk VERBATIM)
