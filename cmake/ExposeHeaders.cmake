# Each library offers its own headers and nothing else. The build tree gets, for every library, an
# include folder holding links to that library's headers only, under their usual names
# ("core/BmpSpeed.h"); a target sees the folders of the libraries it links and no others. A file
# that includes a header of a library its target does not link, such as the platform layer
# reaching up into the core, then fails to compile.
#
#   cube_expose_headers(TARGET SCOPE GLOB...)   globs relative to src/, e.g. core/*.h
function(cube_expose_headers target scope)
  set(source ${PROJECT_SOURCE_DIR}/src)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})  # no link may outlive its header
  set(patterns)
  foreach(glob IN LISTS ARGN)
    list(APPEND patterns ${source}/${glob})
  endforeach()
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${source} ${patterns})
  foreach(header IN LISTS headers)
    get_filename_component(folder ${root}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${source}/${header} ${root}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()
