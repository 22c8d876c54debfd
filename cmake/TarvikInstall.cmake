# What `cmake --install` puts where: the player and the data tool, the default
# game as the build made it (the player plays a copy of it in the user's data
# folder), a desktop entry with its icon, and the manual page.
include(GNUInstallDirs)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The icon is drawn by a script at build time.
set(TARVIK_ICON ${PROJECT_BINARY_DIR}/dist/tarvik.png)
add_custom_command(OUTPUT ${TARVIK_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/dist
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/dist/make_icon.py ${TARVIK_ICON}
  DEPENDS ${PROJECT_SOURCE_DIR}/dist/make_icon.py
  COMMENT "Drawing the icon")
add_custom_target(tarvik_icon ALL DEPENDS ${TARVIK_ICON})

install(TARGETS tarvik tarvik-data RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_BINARY_DIR}/default/game/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvik/game)
install(FILES ${PROJECT_SOURCE_DIR}/dist/tarvik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TARVIK_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
install(FILES ${PROJECT_SOURCE_DIR}/dist/tarvik.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
