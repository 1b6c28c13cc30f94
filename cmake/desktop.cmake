# The game on a Linux desktop: the window's icon and X11 watch, install rules (binary, content, desktop
# entry, icons, AppStream metadata) and a Debian package of the same install.
include(GNUInstallDirs)

set(MARISOT_APP_ID org.example.Marisot)
set(MARISOT_ICON_SVG ${CMAKE_SOURCE_DIR}/packaging/marisot.svg)
set(MARISOT_ICON_SIZES 16 22 24 32 48 64 128 256)

if(TARGET platform_sdl)
  # The icon's SVG goes into the binary, so that the window has it whatever content it plays.
  file(READ ${MARISOT_ICON_SVG} MARISOT_ICON_TEXT)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MARISOT_ICON_SVG})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/icon_svg.cpp.in ${CMAKE_BINARY_DIR}/generated/icon_svg.cpp @ONLY)
  target_sources(platform_sdl PRIVATE ${CMAKE_BINARY_DIR}/generated/icon_svg.cpp)

  pkg_check_modules(X11 IMPORTED_TARGET x11)
  if(X11_FOUND)
    target_link_libraries(platform_sdl PUBLIC PkgConfig::X11)
    target_compile_definitions(platform_sdl PRIVATE MARISOT_X11=1)
  endif()

  # The icon theme's PNG sizes, drawn from the same SVG at build time.
  add_executable(icon_png ${CMAKE_SOURCE_DIR}/packaging/icon_png.cpp)
  target_link_libraries(icon_png PRIVATE platform_sdl)
  set(icon_pngs)
  set(icon_args)
  foreach(size ${MARISOT_ICON_SIZES})
    list(APPEND icon_pngs ${CMAKE_BINARY_DIR}/icons/${size}/${MARISOT_APP_ID}.png)
    list(APPEND icon_args ${size} ${CMAKE_BINARY_DIR}/icons/${size}/${MARISOT_APP_ID}.png)
  endforeach()
  set(icon_dirs ${icon_pngs})
  list(TRANSFORM icon_dirs REPLACE "/[^/]*$" "")
  add_custom_command(OUTPUT ${icon_pngs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dirs}
    # A sanitizer build's helper must not fail the build over what SDL keeps until exit.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:icon_png> ${icon_args}
    DEPENDS icon_png ${MARISOT_ICON_SVG}
    COMMENT "Drawing the icon's PNG sizes")
  add_custom_target(desktop_icons ALL DEPENDS ${icon_pngs})
endif()

if(TARGET marisot)
  # The installed binary finds its content at this path from its own folder.
  file(RELATIVE_PATH installed_content /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_DATADIR}/marisot)
  target_compile_definitions(marisot PRIVATE MARISOT_INSTALLED_CONTENT="${installed_content}")
  # Whatever builds the game (the play command builds it alone) also draws what its install takes.
  if(TARGET desktop_icons)
    add_dependencies(marisot desktop_icons)
  endif()
  # A binary in the build tree plays the source tree's content through a link beside it; the binary
  # itself holds no path of the machine it was built on, so an installed copy never reaches the source.
  add_custom_command(TARGET marisot POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${CMAKE_SOURCE_DIR}/content $<TARGET_FILE_DIR:marisot>/source-content)

  install(TARGETS marisot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The window module goes beside the binary, where it looks for it.
  install(TARGETS marisot_window LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/marisot)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/marisot.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
          RENAME ${MARISOT_APP_ID}.desktop)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/marisot.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
          RENAME ${MARISOT_APP_ID}.metainfo.xml)
  install(FILES ${MARISOT_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${MARISOT_APP_ID}.svg)
  foreach(size ${MARISOT_ICON_SIZES})
    install(FILES ${CMAKE_BINARY_DIR}/icons/${size}/${MARISOT_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()

  set(CPACK_PACKAGE_NAME marisot)
  set(CPACK_PACKAGE_VERSION 1.0.0)
  set(CPACK_PACKAGE_VENDOR "Marisot")
  set(CPACK_PACKAGE_CONTACT "Marisot <marisot@example.org>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "branching visual novel with a pop idol, sixteen endings")
  set(CPACK_PACKAGE_DESCRIPTION
      "A branching visual novel in English, French and Spanish: four arcs, two routes each and sixteen\n"
      "numbered endings, with an endings gallery, an outfit closet with a jukebox and a live screen.")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Found at run time, not linked: the font the painter asks fontconfig for, and the link opener.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
  set(CPACK_STRIP_FILES ON)
  set(CPACK_GENERATOR DEB)
  include(CPack)
endif()
