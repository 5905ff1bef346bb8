unset(_have_fuzzer)
# libFuzzer target of the log reader, built with clang (-fsanitize=fuzzer,address)
# from the reader's own sources: as an ordinary target when the project compiler is
# clang, otherwise by a custom command calling clang++ directly. Skipped when no
# clang is installed. The test runs it for 20 seconds on a corpus kept in the build
# folder, seeded from seeds/.
set(_fuzz_sources ${CMAKE_CURRENT_LIST_DIR}/fuzz_vlog_reader.cpp ${CMAKE_SOURCE_DIR}/logs/VlogReader.cpp
    ${CMAKE_SOURCE_DIR}/logs/LargeBuffer.cpp ${CMAKE_SOURCE_DIR}/base/OutsideFile.cpp
    ${CMAKE_SOURCE_DIR}/base/FileWrite.cpp ${CMAKE_SOURCE_DIR}/base/ShownText.cpp)
set(_fuzz_bin ${CMAKE_CURRENT_BINARY_DIR}/fuzz_vlog_reader)

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(fuzz_vlog_reader ${_fuzz_sources})
    target_include_directories(fuzz_vlog_reader PRIVATE ${CMAKE_SOURCE_DIR}/logs ${CMAKE_SOURCE_DIR}/base)
    target_compile_options(fuzz_vlog_reader PRIVATE -fsanitize=fuzzer,address -g -O1)
    target_link_options(fuzz_vlog_reader PRIVATE -fsanitize=fuzzer,address)
    target_link_libraries(fuzz_vlog_reader PRIVATE Qt6::Core PkgConfig::LIBDEFLATE ZLIB::ZLIB)
    set_target_properties(fuzz_vlog_reader PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set(_have_fuzzer TRUE)
else()
    find_program(VESKO_CLANGXX NAMES clang++ clang++-14)
    if(VESKO_CLANGXX)
        set(_qt_includes "$<TARGET_PROPERTY:Qt6::Core,INTERFACE_INCLUDE_DIRECTORIES>")
        add_custom_command(
            OUTPUT ${_fuzz_bin}
            COMMAND ${VESKO_CLANGXX} -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address
                    -I${CMAKE_SOURCE_DIR}/logs -I${CMAKE_SOURCE_DIR}/base "-I$<JOIN:${_qt_includes},;-I>"
                    ${_fuzz_sources} $<TARGET_FILE:Qt6::Core> -ldeflate -lz -o ${_fuzz_bin}
            DEPENDS ${_fuzz_sources} ${CMAKE_SOURCE_DIR}/logs/VlogReader.h ${CMAKE_SOURCE_DIR}/logs/LargeBuffer.h
                    ${CMAKE_SOURCE_DIR}/base/ByteIo.h ${CMAKE_SOURCE_DIR}/base/OutsideFile.h
                    ${CMAKE_SOURCE_DIR}/base/FileWrite.h
            COMMAND_EXPAND_LISTS
            COMMENT "Building the log reader fuzzer with clang")
        add_custom_target(vlog_reader_fuzzer ALL DEPENDS ${_fuzz_bin})
        set(_have_fuzzer TRUE)
    endif()
endif()

if(_have_fuzzer AND VESKO_BUILD_TESTS)
    add_test(NAME fuzz_vlog_reader
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_fuzzer.sh ${_fuzz_bin} ${CMAKE_CURRENT_BINARY_DIR}/corpus
                     ${CMAKE_CURRENT_LIST_DIR}/seeds 20)
    set_tests_properties(fuzz_vlog_reader PROPERTIES TIMEOUT 180)
endif()
