# libFuzzer target for the device link's receive state machine (clang only).
# Included from tests/fuzz/CMakeLists.txt. Built with its own clang++ command, since
# the rest of the tree is built with the default compiler; runs as a short ctest.
# Longer runs by hand:
#   build/tests/fuzz/fuzz_receive -max_total_time=600 build/tests/fuzz/fuzz_receive_corpus
find_program(VESKO_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(VESKO_CLANGXX)
    set(_fr_out ${CMAKE_CURRENT_BINARY_DIR}/fuzz_receive)
    set(_fr_corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz_receive_corpus)
    set(_fr_sources
        ${CMAKE_CURRENT_LIST_DIR}/fuzz_receive.cpp
        ${CMAKE_SOURCE_DIR}/link/ReceiveParser.cpp
        ${CMAKE_SOURCE_DIR}/link/PacketHeader.cpp
        ${CMAKE_SOURCE_DIR}/base/Tools.cpp)
    set(_fr_headers
        ${CMAKE_SOURCE_DIR}/link/ReceiveParser.h
        ${CMAKE_SOURCE_DIR}/link/PacketHeader.h
        ${CMAKE_SOURCE_DIR}/base/Tools.h
        ${CMAKE_SOURCE_DIR}/base/ByteIo.h
        ${CMAKE_SOURCE_DIR}/base/VeskoEnums.h)
    add_custom_command(
        OUTPUT ${_fr_out}
        COMMAND ${VESKO_CLANGXX} -std=c++20 -g -O1 -fPIC
                -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
                "-I$<JOIN:$<TARGET_PROPERTY:Qt6::Core,INTERFACE_INCLUDE_DIRECTORIES>,;-I>"
                -I${CMAKE_SOURCE_DIR}/base -I${CMAKE_SOURCE_DIR}/link
                ${_fr_sources} $<TARGET_FILE:Qt6::Core> -o ${_fr_out}
        DEPENDS ${_fr_sources} ${_fr_headers}
        COMMENT "Building the receive-path fuzzer with clang"
        COMMAND_EXPAND_LISTS
        VERBATIM)
    add_custom_target(vesko_fuzz_receive ALL DEPENDS ${_fr_out})
    file(MAKE_DIRECTORY ${_fr_corpus})
    add_test(NAME fuzz_receive
             COMMAND ${_fr_out} -max_total_time=20 -rss_limit_mb=2048 -timeout=10 ${_fr_corpus})
    set_tests_properties(fuzz_receive PROPERTIES TIMEOUT 120)
else()
    message(STATUS "clang++ not found: the receive-path fuzzer is not built")
endif()
