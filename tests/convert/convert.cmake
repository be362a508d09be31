# kovec-convert's tests, natively (under the sanitizers in host-x64): the program run as a user
# runs it, and the pieces of it its tests call in the process.
add_executable(convert_tests ${CMAKE_CURRENT_LIST_DIR}/convert_test.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/convert_folder_test.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/convert_run.cpp
                             ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/stb_image.cpp)
target_include_directories(convert_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_include_directories(convert_tests SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_compile_options(convert_tests PRIVATE ${KOVEC_WARNINGS})
target_compile_definitions(convert_tests PRIVATE
                           KOVEC_CONVERT_PROGRAM="$<TARGET_FILE:kovec-convert>"
                           KOVEC_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(convert_tests PRIVATE gtest kovec_convert_parts)
add_dependencies(convert_tests kovec-convert)
add_test(NAME convert COMMAND convert_tests)
set_tests_properties(convert PROPERTIES TIMEOUT 600)

# The convert benchmark once over two files of each format, checks only (no timing threshold).
add_test(NAME bench_convert_tiny
         COMMAND sh ${PROJECT_SOURCE_DIR}/bench/convert.sh --tiny $<TARGET_FILE:kovec-convert>)
set_tests_properties(bench_convert_tiny PROPERTIES TIMEOUT 300)
