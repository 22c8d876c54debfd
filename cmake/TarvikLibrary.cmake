# tarvik_library(NAME DIR DEPS...): one static library from the sources that lie
# directly in DIR, so that adding a file to a subsystem needs no CMake edit.
# A folder that holds only headers so far becomes an interface library.
function(tarvik_library name dir)
  file(GLOB _srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(_srcs)
    add_library(${name} STATIC ${_srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# Test code mostly calls into the libraries and the program, which keep their
# own optimisation; compiled without optimisation and with line tables only, it
# builds in about half the time and its stack traces still name the lines.
set(TARVIK_TEST_CODE_FLAGS -O0 -g1)

# tarvik_test(NAME DIR DEPS...): one GoogleTest executable from DIR/*.cpp,
# its cases registered with CTest one by one so that they run in parallel.
function(tarvik_test name dir)
  file(GLOB _srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${_srcs})
  # The test files of a folder share heavy headers (gtest, JSON): compiled a
  # few at a time in one unit, those are parsed and instantiated once per batch.
  # Test-local names must then differ between the files of a folder (shared
  # helpers go in the folder's header). GCC warns about fixtures in anonymous
  # namespaces once they are no longer in the main file: they still are, in effect.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage> ${TARVIK_TEST_CODE_FLAGS})
  target_link_libraries(${name} PRIVATE ${ARGN} tarvik_testsupport GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
