# Include folders that expose exactly what a target may see, spelled from the repository
# root ("engine/core/Log.h", "game/...", "content/..."). The source tree itself is never put
# on an include path: a library sees its own folder, the public headers of the libraries it
# links, and nothing else, so a missing dependency or a reach into another module's
# internals fails to compile.
set(SNOUT_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

# snout_link_tree(<dir> <name> <target-folder>): <dir>/<name> becomes a symbolic link to
# <target-folder>, so "<name>/..." includes resolve into it.
function(snout_link_tree dir name folder)
  file(MAKE_DIRECTORY ${dir})
  if(IS_SYMLINK ${dir}/${name} OR EXISTS ${dir}/${name})
    file(REMOVE_RECURSE ${dir}/${name})
  endif()
  get_filename_component(parent ${dir}/${name} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${folder} ${dir}/${name} SYMBOLIC)
endfunction()

# snout_engine_module(<module> [PRIVATE_HEADERS h...]), after add_library(engine_<module>):
# the headers of engine/<module> except the private ones are linked one by one into a public
# include folder; the module's own sources see its whole folder through a private one. New
# headers are public unless listed here; the list is read again when headers are added or
# removed. The module's own sources also get the stricter warnings.
function(snout_engine_module module)
  cmake_parse_arguments(ARG "" "" "PRIVATE_HEADERS" ${ARGN})
  set(target engine_${module})
  set(src ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(h IN LISTS ARG_PRIVATE_HEADERS)
    if(NOT EXISTS ${src}/${h})
      message(FATAL_ERROR "${target}: private header ${h} does not exist")
    endif()
  endforeach()

  set(public_dir ${SNOUT_INCLUDE_ROOT}/${target})
  file(REMOVE_RECURSE ${public_dir})
  file(MAKE_DIRECTORY ${public_dir}/engine/${module})
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${src} ${src}/*.h)
  foreach(h IN LISTS headers)
    if(NOT h IN_LIST ARG_PRIVATE_HEADERS)
      file(CREATE_LINK ${src}/${h} ${public_dir}/engine/${module}/${h} SYMBOLIC)
    endif()
  endforeach()

  set(private_dir ${SNOUT_INCLUDE_ROOT}/private/${target})
  snout_link_tree(${private_dir} engine/${module} ${src})

  # The private folder comes first, so the module's own sources always reach its headers
  # through one path.
  target_include_directories(${target} PRIVATE ${private_dir} PUBLIC ${public_dir})
  target_link_libraries(${target} PRIVATE snout_strict_flags)
endfunction()

# snout_tree_headers(<target> <visibility> <folder>...): "<folder>/..." includes resolve into
# the source tree's <folder> (game, content, app, tests) and nowhere else.
function(snout_tree_headers target visibility)
  set(dir ${SNOUT_INCLUDE_ROOT}/${target})
  foreach(folder IN LISTS ARGN)
    snout_link_tree(${dir} ${folder} ${CMAKE_SOURCE_DIR}/${folder})
  endforeach()
  target_include_directories(${target} ${visibility} ${dir})
endfunction()
