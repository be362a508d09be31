# The pieces of the tools that build natively, for kovec-convert and the Python package: the SVG
# writer and the PNG encoder, over the native libkovec.so. Position-independent, so that the
# Python extension can take them in.
set(STB_INCLUDE_DIR /usr/include/stb CACHE PATH "stb's single-file headers")
add_library(kovec_writers_native STATIC
            ${CMAKE_CURRENT_LIST_DIR}/common/png_writer.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kovec_render/svg_writer.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kovec_render/svg_markup.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kovec_render/svg_further_kinds.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kovec_render/svg_text.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kovec_render/svg_pieces.cpp
            ${PROJECT_SOURCE_DIR}/metafile/playback/text_measure.cpp)
set_target_properties(kovec_writers_native PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(kovec_writers_native PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_include_directories(kovec_writers_native PRIVATE ${PROJECT_SOURCE_DIR})
target_include_directories(kovec_writers_native SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_compile_options(kovec_writers_native PRIVATE ${KOVEC_WARNINGS})
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/common/png_writer.cpp
                            PROPERTIES COMPILE_OPTIONS "-w")
target_link_libraries(kovec_writers_native PUBLIC kovec_host)

# kovec-convert, the native converter: its own sources and the portable ones of kovec-render
# (the folder walk, the batch and the gallery around the conversion of a file, the progress),
# with the POSIX side of the calls that differ by platform. All but its main are a library, for
# its tests to call as well.
add_library(kovec_convert_parts STATIC
            ${CMAKE_CURRENT_LIST_DIR}/kovec_convert/convert_options.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kovec_convert/picture.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kovec_convert/convert_batch.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kovec_convert/convert_gallery.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kovec_render/folder_files.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kovec_render/batch_run.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kovec_render/progress.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kovec_render/console_posix.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kovec_render/summary.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kovec_render/drawing_import.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kovec_render/gallery_run.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kovec_render/gallery_page.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kovec_render/rsvg_picture_posix.cpp
            ${CMAKE_CURRENT_LIST_DIR}/common/typed_paths.cpp
            ${CMAKE_CURRENT_LIST_DIR}/common/metafile_bytes.cpp
            ${CMAKE_CURRENT_LIST_DIR}/common/file_system_posix.cpp
            ${CMAKE_CURRENT_LIST_DIR}/common/faithful_import.cpp
            ${CMAKE_CURRENT_LIST_DIR}/common/option_values.cpp
            ${CMAKE_CURRENT_LIST_DIR}/common/record_names_posix.cpp
            ${CMAKE_CURRENT_LIST_DIR}/common/fidelity_score.cpp)
target_compile_options(kovec_convert_parts PRIVATE ${KOVEC_WARNINGS})
pkg_check_modules(KOVEC_PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(kovec_convert_parts PUBLIC kovec_writers_native PRIVATE PkgConfig::KOVEC_PNG)
add_executable(kovec-convert ${CMAKE_CURRENT_LIST_DIR}/kovec_convert/main.cpp)
target_compile_options(kovec-convert PRIVATE ${KOVEC_WARNINGS})
target_link_libraries(kovec-convert PRIVATE kovec_convert_parts)
