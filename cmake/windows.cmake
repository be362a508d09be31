# The product: kovec.dll, ImagingKernel.dll, the engine libraries, tools and test programs, all
# in one output directory so that Windows finds every DLL beside the program that loads it.
set(KOVEC_OUT ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${KOVEC_OUT})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${KOVEC_OUT})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_SHARED_LIBRARY_PREFIX "")

# A version resource for a shipped DLL or program: the file and product version from kovec.h and
# a description, which the file's properties and the tools that read version resources show.
enable_language(RC)
function(kovec_version_resource target description)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    set(KOVEC_RC_TYPE VFT_DLL)
    set(KOVEC_RC_FILE ${target}.dll)
  else()
    set(KOVEC_RC_TYPE VFT_APP)
    set(KOVEC_RC_FILE ${target}.exe)
  endif()
  set(KOVEC_RC_NAME ${target})
  set(KOVEC_RC_DESCRIPTION ${description})
  set(rc ${CMAKE_BINARY_DIR}/generated/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

# No mingw runtime DLL at run time.
add_compile_options(${KOVEC_MATH_FLAGS})
add_link_options(-static-libgcc -static-libstdc++ -static)

# The architecture of this build: 32-bit x86 (stdcall, decorated symbols) or x86-64 (one calling
# convention, undecorated symbols). Both export the same names at the same ordinals.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(KOVEC_ARCH x64)
else()
  set(KOVEC_ARCH x86)
endif()

# The .def file the linker and dlltool read on this architecture. The files in the tree carry
# the stdcall argument sizes (name@n) that 32-bit symbols are decorated with; 64-bit symbols have
# none, so the 64-bit build reads a copy without them, made when the build is configured.
function(kovec_def out def)
  if(KOVEC_ARCH STREQUAL "x86")
    set(${out} ${def} PARENT_SCOPE)
    return()
  endif()
  file(READ ${def} text)
  string(REGEX REPLACE "([A-Za-z0-9_])@[0-9]+" "\\1" text "${text}")
  get_filename_component(name ${def} NAME)
  set(copy ${CMAKE_BINARY_DIR}/generated/def/${name})
  file(CONFIGURE OUTPUT ${copy} CONTENT "${text}" @ONLY)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
  set(${out} ${copy} PARENT_SCOPE)
endfunction()

# Import libraries made from .def files. On 32-bit x86 dlltool keeps the stdcall decoration on
# the symbols callers link against while the DLL exports the undecorated names.
function(kovec_import_library target def dll)
  set(lib ${CMAKE_BINARY_DIR}/lib/lib${target}.a)
  kovec_def(def ${def})
  add_custom_command(OUTPUT ${lib}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/lib
    COMMAND ${KOVEC_DLLTOOL} -k -d ${def} -D ${dll} -l ${lib}
    DEPENDS ${def} VERBATIM)
  add_custom_target(${target}_lib DEPENDS ${lib})
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE ${lib})
  add_dependencies(${target} ${target}_lib)
endfunction()

kovec_import_library(imaging_kernel_ordinals ${PROJECT_SOURCE_DIR}/kernel/ImagingKernel.imports.def ImagingKernel.dll)
kovec_import_library(imaging_kernel ${PROJECT_SOURCE_DIR}/imaging/ImagingKernel.def ImagingKernel.dll)
kovec_import_library(kovec_import ${PROJECT_SOURCE_DIR}/kovec.def kovec.dll)

# ImagingKernel.dll
file(GLOB IMAGING_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/imaging/*.cpp)
kovec_def(imaging_def ${PROJECT_SOURCE_DIR}/imaging/ImagingKernel.def)
add_library(ImagingKernel SHARED ${IMAGING_SOURCES} ${imaging_def})
target_compile_definitions(ImagingKernel PRIVATE IMAGING_KERNEL_BUILD)
target_compile_options(ImagingKernel PRIVATE ${KOVEC_WARNINGS} -fno-exceptions -fno-rtti)
target_include_directories(ImagingKernel PUBLIC ${PROJECT_SOURCE_DIR}/imaging)
target_link_options(ImagingKernel PRIVATE -Wl,--kill-at)
target_link_libraries(ImagingKernel PRIVATE gdi32)

# kovec.dll: exports exactly what kovec.def lists; imports the kernel by ordinal only.
kovec_family_sources(KOVEC_SOURCES ${KOVEC_PORTABLE_FAMILIES} ${KOVEC_WINDOWS_FAMILIES})
kovec_def(kovec_def ${PROJECT_SOURCE_DIR}/kovec.def)
add_library(kovec SHARED ${KOVEC_SOURCES} ${kovec_def})
target_compile_definitions(kovec PRIVATE KOVEC_BUILD)
target_compile_options(kovec PRIVATE ${KOVEC_WARNINGS} -fno-exceptions -fno-rtti)
target_include_directories(kovec PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include
                                         ${PROJECT_SOURCE_DIR}/imaging)
target_link_options(kovec PRIVATE -Wl,--kill-at)
target_link_libraries(kovec PRIVATE imaging_kernel_ordinals gdi32 user32)
add_dependencies(kovec ImagingKernel)
kovec_version_resource(ImagingKernel "kovec imaging kernel: memory, files and bitmaps")
kovec_version_resource(kovec "kovec vector drawing kernel")

# What callers link against: the public header and the import library.
add_library(kovec_api INTERFACE)
target_include_directories(kovec_api INTERFACE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/imaging)
target_link_libraries(kovec_api INTERFACE kovec_import imaging_kernel gdi32 user32)
add_dependencies(kovec_api kovec)

foreach(dir engines tools)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endforeach()

include(${PROJECT_SOURCE_DIR}/cmake/sdk.cmake)

# Tests ------------------------------------------------------------------------------------------
enable_testing()
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(KOVEC_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
# The prefix's architecture: a 64-bit one for the 64-bit programs, a 32-bit one as before for
# the 32-bit programs (scripts/wine-session makes it).
if(KOVEC_ARCH STREQUAL "x64")
  set(KOVEC_WINEARCH win64)
else()
  set(KOVEC_WINEARCH win32)
endif()
set(KOVEC_WINE_ENV
  WINEPREFIX=${KOVEC_WINEPREFIX}
  KOVEC_WINEARCH=${KOVEC_WINEARCH}
  WINEDEBUG=-all
  "WINEDLLOVERRIDES=mscoree,mshtml="
  KOVEC_SOURCE_DIR=${PROJECT_SOURCE_DIR})

# One persistent wineserver for the whole run: started before the first test, stopped after
# the last, so that each Wine process starts in milliseconds.
add_test(NAME wine_start COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/wine-session start)
add_test(NAME wine_stop COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/wine-session stop)
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${KOVEC_WINE_ENV}")
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${KOVEC_WINE_ENV}")

# The fidelity rows with the larger set of fonts (scripts/bootstrap unpacks it into build/fonts
# and writes the fonts.conf that adds it) run in a prefix of their own: Wine records the fonts a
# process finds in the prefix's registry, and the next processes there load them too.
set(KOVEC_FONTS_WINE_ENV
  WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix-fonts
  KOVEC_WINEARCH=${KOVEC_WINEARCH}
  WINEDEBUG=-all
  "WINEDLLOVERRIDES=mscoree,mshtml="
  KOVEC_SOURCE_DIR=${PROJECT_SOURCE_DIR}
  FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/build/fonts/fonts.conf
  KOVEC_FIDELITY_FONTS=larger)
add_test(NAME wine_fonts_start COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/wine-session start)
add_test(NAME wine_fonts_stop COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/wine-session stop)
set_tests_properties(wine_fonts_start PROPERTIES FIXTURES_SETUP wine_fonts ENVIRONMENT "${KOVEC_FONTS_WINE_ENV}")
set_tests_properties(wine_fonts_stop PROPERTIES FIXTURES_CLEANUP wine_fonts ENVIRONMENT "${KOVEC_FONTS_WINE_ENV}")

foreach(family IN LISTS KOVEC_PORTABLE_TESTS KOVEC_WINDOWS_TESTS)
  kovec_test_sources(sources ${family} TRUE)
  if(NOT sources)
    continue()
  endif()
  add_executable(${family}_tests ${sources} ${KOVEC_TEST_SUPPORT})
  target_include_directories(${family}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}
                                                     ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(${family}_tests PRIVATE ${KOVEC_WARNINGS})
  target_link_libraries(${family}_tests PRIVATE gtest kovec_api)
  add_test(NAME ${family} COMMAND ${family}_tests)
  set_tests_properties(${family} PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT "${KOVEC_WINE_ENV}"
                                            TIMEOUT 600)
endforeach()

# The metafile program adds its helpers and the tests of the byte walks. The walks are plain
# functions over bytes that the tests call directly with hand-built streams, so their sources are
# built into the test program as well.
if(TARGET metafile_tests)
  file(GLOB metafile_support CONFIGURE_DEPENDS ${KOVEC_METAFILE_TESTS}/support/*.cpp)
  kovec_family_sources(metafile_checks metafile/checks)
  kovec_test_sources(metafile_check_tests metafile/checks TRUE)
  # The bitmap decoder is compared with the platform's own drawing of the same bitmaps.
  target_sources(metafile_tests PRIVATE ${metafile_support} ${metafile_check_tests}
                                        ${metafile_checks} ${PROJECT_SOURCE_DIR}/metafile/dib_pixels.cpp)
endif()

# The ABI test's table is generated from kovec.def, the one list of exports.
if(TARGET abi_tests)
  set(abi_table ${CMAKE_BINARY_DIR}/generated/abi_exports.inc)
  add_custom_command(OUTPUT ${abi_table}
    COMMAND ${CMAKE_COMMAND} -DDEF=${PROJECT_SOURCE_DIR}/kovec.def -DOUT=${abi_table}
            -P ${PROJECT_SOURCE_DIR}/cmake/abi_table.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/kovec.def ${PROJECT_SOURCE_DIR}/cmake/abi_table.cmake VERBATIM)
  add_custom_target(abi_table DEPENDS ${abi_table})
  add_dependencies(abi_tests abi_table)
endif()

# Test directories with builds of their own (engine doubles, each scenario in a directory of its
# own) or additions to their family's program.
foreach(dir engine_doubles sdk native_pictures ${KOVEC_WINDOWS_TESTS})
  if(EXISTS ${PROJECT_SOURCE_DIR}/tests/${dir}/CMakeLists.txt)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/${dir} ${CMAKE_BINARY_DIR}/tests/${dir})
  endif()
endforeach()

# The benchmarks; their tiny run is among the tests, with the Wine session above.
if(EXISTS ${PROJECT_SOURCE_DIR}/bench/CMakeLists.txt)
  add_subdirectory(${PROJECT_SOURCE_DIR}/bench ${CMAKE_BINARY_DIR}/bench)
endif()
