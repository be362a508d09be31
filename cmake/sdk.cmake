# The SDK callers build against, kovec-sdk-<version>.zip in the build directory (make dist copies
# it to out/): the DLLs and programs (bin/), the two headers (include/), import libraries for
# mingw-w64 and for MSVC-style linkers with the .def files they are made from (lib/), a CMake
# package with a mingw-w64 toolchain file for its callers (lib/cmake/kovec/), the README and the
# licence. The zip holds the install tree under
# one folder, so `cmake --install build/windows --prefix DIR` lays out the same SDK in DIR.
include(CMakePackageConfigHelpers)

set(KOVEC_SDK_NAME kovec-sdk-${PROJECT_VERSION})
set(KOVEC_SDK_ZIP ${CMAKE_BINARY_DIR}/${KOVEC_SDK_NAME}.zip)

# COFF import libraries in the short form MSVC-style linkers read, made from the same .def files
# as the mingw-w64 ones; -k keeps the stdcall decoration on the symbols a caller links against
# while the DLL is asked for the undecorated name it exports.
find_program(KOVEC_COFF_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
set(KOVEC_COFF_LIBS)
foreach(pair "kovec|${PROJECT_SOURCE_DIR}/kovec.def"
             "ImagingKernel|${PROJECT_SOURCE_DIR}/imaging/ImagingKernel.def")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 def)
  set(lib ${CMAKE_BINARY_DIR}/lib/${name}.lib)
  add_custom_command(OUTPUT ${lib}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/lib
    COMMAND ${KOVEC_COFF_DLLTOOL} -m i386 -k -d ${def} -D ${name}.dll -l ${lib}
    DEPENDS ${def} VERBATIM)
  list(APPEND KOVEC_COFF_LIBS ${lib})
endforeach()

set(package ${CMAKE_BINARY_DIR}/sdk-package)
configure_file(${PROJECT_SOURCE_DIR}/cmake/kovecConfig.cmake.in ${package}/kovecConfig.cmake @ONLY)
# A 32-bit package: the version file also refuses a consumer whose pointers are not 4 bytes.
write_basic_package_version_file(${package}/kovecConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)

set(KOVEC_SDK_PROGRAMS kovec ImagingKernel kovgl11n kovdx11n kovec-render kovec-view)
foreach(target IN LISTS KOVEC_SDK_PROGRAMS)
  install(FILES $<TARGET_FILE:${target}> DESTINATION bin COMPONENT sdk)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/include/kovec.h ${PROJECT_SOURCE_DIR}/imaging/ImagingKernel.h
        DESTINATION include COMPONENT sdk)
install(FILES ${CMAKE_BINARY_DIR}/lib/libkovec_import.a DESTINATION lib RENAME libkovec.dll.a
        COMPONENT sdk)
install(FILES ${CMAKE_BINARY_DIR}/lib/libimaging_kernel.a DESTINATION lib
        RENAME libImagingKernel.dll.a COMPONENT sdk)
install(FILES ${KOVEC_COFF_LIBS} ${PROJECT_SOURCE_DIR}/kovec.def
              ${PROJECT_SOURCE_DIR}/imaging/ImagingKernel.def
        DESTINATION lib COMPONENT sdk)
install(FILES ${package}/kovecConfig.cmake ${package}/kovecConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/sdk/mingw-w64-i686.cmake
        DESTINATION lib/cmake/kovec COMPONENT sdk)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .
        COMPONENT sdk)
# The pictures the README shows.
file(GLOB KOVEC_SDK_DOCS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*)
if(KOVEC_SDK_DOCS)
  install(FILES ${KOVEC_SDK_DOCS} DESTINATION docs COMPONENT sdk)
endif()

# The zip is made again whenever anything it holds changes.
set(stage ${CMAKE_BINARY_DIR}/sdk-stage)
add_custom_command(OUTPUT ${KOVEC_SDK_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component sdk
          --prefix ${stage}/${KOVEC_SDK_NAME}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${KOVEC_SDK_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${KOVEC_SDK_ZIP}
          --format=zip ${KOVEC_SDK_NAME}
  DEPENDS ${KOVEC_SDK_PROGRAMS} kovec_import_lib imaging_kernel_lib ${KOVEC_COFF_LIBS}
          ${CMAKE_BINARY_DIR}/lib/libkovec_import.a ${CMAKE_BINARY_DIR}/lib/libimaging_kernel.a
          ${package}/kovecConfig.cmake ${package}/kovecConfigVersion.cmake
          ${PROJECT_SOURCE_DIR}/cmake/sdk/mingw-w64-i686.cmake ${PROJECT_SOURCE_DIR}/include/kovec.h ${PROJECT_SOURCE_DIR}/imaging/ImagingKernel.h
          ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${KOVEC_SDK_DOCS}
  COMMENT "Packing ${KOVEC_SDK_NAME}.zip" VERBATIM)
add_custom_target(sdk ALL DEPENDS ${KOVEC_SDK_ZIP})

add_custom_target(dist
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_SOURCE_DIR}/out
  COMMAND ${CMAKE_COMMAND} -E copy ${KOVEC_SDK_ZIP} ${PROJECT_SOURCE_DIR}/out/
  COMMAND ${CMAKE_COMMAND} -E echo "wrote ${PROJECT_SOURCE_DIR}/out/${KOVEC_SDK_NAME}.zip"
  DEPENDS sdk VERBATIM)
