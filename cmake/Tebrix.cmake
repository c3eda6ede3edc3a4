# Helpers shared by every folder's CMakeLists.

# tebrix_library(name SOURCES ... [QT] [LIBS ...]): one static library for one source folder.
function(tebrix_library name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# tebrix_program(name SOURCES ... [LIBS ...]): a program of the program folder.
function(tebrix_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON
    RUNTIME_OUTPUT_DIRECTORY ${TEBRIX_PROGRAM_FOLDER})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  tebrix_leak_check(${name})
  set_property(GLOBAL APPEND PROPERTY TEBRIX_PROGRAMS ${name})
endfunction()

# tebrix_leak_check(name): in the sanitizer build, the program `name` carries the suppressions of
# leaks inside system libraries and keeps every library it loads at run time until it ends
# (cmake/lsansuppressions.cpp.in): its own dlopen stands in front of the C library's.
function(tebrix_leak_check name)
  if(TEBRIX_LSAN_SUPPRESSIONS_SOURCE)
    target_sources(${name} PRIVATE ${TEBRIX_LSAN_SUPPRESSIONS_SOURCE})
    target_link_options(${name} PRIVATE "LINKER:--export-dynamic-symbol=dlopen")
  endif()
endfunction()

# The scratch home of every test (tests/common/testhome.cpp), made anew by every configure.
set(TEBRIX_TEST_HOME ${CMAKE_BINARY_DIR}/testhome)
file(REMOVE_RECURSE ${TEBRIX_TEST_HOME})
file(MAKE_DIRECTORY ${TEBRIX_TEST_HOME})

# tebrix_test(name SOURCES ... LIBS ...): one GoogleTest executable, run by ctest.
# Every test runs in the scratch home above, and widget tests on Qt's offscreen platform: no
# display is needed, and the person's own settings are never written (tests/common/testhome.cpp).
function(tebrix_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/common/testhome.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC ON
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testbin)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    TEBRIX_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    TEBRIX_PROGRAM_FOLDER="${TEBRIX_PROGRAM_FOLDER}/"
    TEBRIX_TEST_HOME="${TEBRIX_TEST_HOME}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()

# The folders and data of a fresh program folder (build/bin).
# The folders are made again at every build, so a folder removed from build/bin comes back.
function(tebrix_lay_out_program_folder)
  set(folders)
  foreach(sub OUT work DRW CMP POST Back Back/LIB Back/DRW LIB 図面枠)
    file(MAKE_DIRECTORY ${TEBRIX_PROGRAM_FOLDER}/${sub})
    list(APPEND folders ${TEBRIX_PROGRAM_FOLDER}/${sub})
  endforeach()
  add_custom_target(program_folder ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folders}
    VERBATIM)
  if(EXISTS ${CMAKE_SOURCE_DIR}/data)
    add_custom_target(program_folder_data ALL
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${TEBRIX_PROGRAM_FOLDER}
      COMMENT "Laying out the program folder")
  endif()
endfunction()
