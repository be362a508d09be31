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
