# cmake --install <build> [--prefix DIR]: the game, its content, a desktop entry and icons
# (the icons are drawn by tools/icon). The content is every data file under content/ (language
# tables, sound presets, catalogues, input scripts); the code that builds scenes is compiled in.
install(TARGETS snoutbreaker RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

file(RELATIVE_PATH SNOUT_CONTENT_INSTALL_SUBDIR ${CMAKE_INSTALL_PREFIX} ${SNOUT_CONTENT_INSTALL_DIR})
file(GLOB_RECURSE snout_content_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/content
  ${CMAKE_SOURCE_DIR}/content/*)
foreach(f IN LISTS snout_content_files)
  if(f MATCHES "\\.(cpp|h)$" OR f MATCHES "(^|/)CMakeLists\\.txt$")
    continue()
  endif()
  get_filename_component(sub ${f} DIRECTORY)
  install(FILES ${CMAKE_SOURCE_DIR}/content/${f} DESTINATION ${SNOUT_CONTENT_INSTALL_SUBDIR}/${sub})
endforeach()

# The entry starts the installed executable by its full path, so a game installed under any
# prefix starts from the menu even when that prefix's bin folder is not on PATH.
set(SNOUT_DESKTOP_TEMPLATE ${CMAKE_SOURCE_DIR}/app/snoutbreaker.desktop.in)
install(CODE "
  set(exec \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/snoutbreaker\")
  if(exec MATCHES \" \")
    set(exec \"\\\"\${exec}\\\"\")
  endif()
  set(SNOUT_EXEC \"\${exec}\")
  configure_file(\"${SNOUT_DESKTOP_TEMPLATE}\" \"${CMAKE_BINARY_DIR}/install/snoutbreaker.desktop\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
       TYPE FILE FILES \"${CMAKE_BINARY_DIR}/install/snoutbreaker.desktop\")
")
