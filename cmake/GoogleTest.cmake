# GoogleTest for the test programs: the one installed for this host, or, when cross-building
# (Debian installs none for the target), built for the target from Debian's googletest sources.
if(CMAKE_CROSSCOMPILING)
  set(CUBE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${CUBE_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(gtest PRIVATE -Wno-restrict)  # GCC 12's false alarm in its strings
  endif()
  # Its own build names the targets GTest::gtest and GTest::gtest_main, as the installed one does.
else()
  find_package(GTest REQUIRED)
endif()
