# Project-wide compile settings and helpers for library, program and test targets.

set(BALCORA_WARNINGS -Wall -Wextra -Wshadow -Wsuggest-override -Wnon-virtual-dtor
                     -Woverloaded-virtual)
if(BALCORA_WERROR)
    list(APPEND BALCORA_WARNINGS -Werror)
endif()

set(BALCORA_DEFINITIONS QT_NO_KEYWORDS QT_NO_CAST_FROM_ASCII QT_USE_QSTRINGBUILDER
                        QT_NO_CAST_TO_ASCII
                        BALCORA_VERSION_STRING="${PROJECT_VERSION}")

function(balcora_target_defaults target)
    target_compile_options(${target} PRIVATE ${BALCORA_WARNINGS})
    target_compile_definitions(${target} PRIVATE ${BALCORA_DEFINITIONS})
endfunction()

# balcora_library(name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per folder; the folder's parent of src/ is the include root, so
# headers are included as "data/cursor.h".
function(balcora_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    balcora_target_defaults(${name})
endfunction()

# balcora_program(name SOURCES ... LIBS ...)
function(balcora_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
    balcora_target_defaults(${name})
endfunction()

# balcora_test(name SOURCES ... LIBS ... [TIMEOUT seconds])
# Every test runs on the offscreen platform with a private runtime folder and program home.
function(balcora_test name)
    if(NOT BALCORA_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} balcora_testsupport Qt6::Test)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    balcora_target_defaults(${name})
    add_test(NAME ${name} COMMAND ${name})
    set(runtime ${PROJECT_BINARY_DIR}/test-runtime/${name})
    file(MAKE_DIRECTORY ${runtime})
    file(CHMOD ${runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${runtime};BALCORA_HOME=${runtime}/home;LC_ALL=C.UTF-8")
endfunction()

# balcora_tests_from_folder(LIBS ...): one test program per tst_*.cpp in the current folder.
function(balcora_tests_from_folder)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    foreach(source ${tests})
        get_filename_component(name ${source} NAME_WE)
        balcora_test(${name} SOURCES ${source} LIBS ${ARG_LIBS})
    endforeach()
endfunction()
