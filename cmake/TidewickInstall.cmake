# `cmake --install BUILD --prefix P` lays Tidewick out as a desktop application:
#
#   P/lib/tidewick/Tidewick.app/                        the relocatable bundle, as built
#   P/bin/tidewick, P/bin/tidewick-db                   relative links into the bundle
#   P/share/applications/se.fenlow.tidewick.desktop     the menu entry
#   P/share/metainfo/se.fenlow.tidewick.metainfo.xml    the software centre's description
#   P/share/icons/hicolor/{scalable,NxN}/apps/          the icon, SVG and PNG
#   P/share/man/man1/                                   tidewick.1, tidewick-db.1, Mirefall.1 (gzipped)
#   P/share/doc/tidewick/                               copyright, changelog.gz
#
# The bundle finds everything from its own executable's place, so the links and the prefix can be
# anywhere. The reverse-DNS id is the bundle identifier of Info.plist.
set(TIDEWICK_APP_ID se.fenlow.tidewick)
set(TIDEWICK_INSTALL_BUNDLE lib/tidewick/Tidewick.app)
# Change both with each release: the AppStream release and the package's changelog name it.
set(TIDEWICK_RELEASE_DATE 2026-12-08)
set(TIDEWICK_RELEASE_DATE_RFC2822 "Tue, 08 Dec 2026 12:00:00 +0000")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

find_program(TIDEWICK_GZIP gzip REQUIRED)
set(TIDEWICK_INSTALL_STAGE ${PROJECT_BINARY_DIR}/install-files)
set(TIDEWICK_INSTALL_OUTPUTS)

# Compressed as Debian wants it: best compression, no name or time stamp, so builds are repeatable.
function(tidewick_gzip input output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${TIDEWICK_GZIP} -9 -n -c ${input} > ${output}
    DEPENDS ${input} COMMENT "Compressing ${output}")
  set(TIDEWICK_INSTALL_OUTPUTS ${TIDEWICK_INSTALL_OUTPUTS} ${output} PARENT_SCOPE)
endfunction()

# The manual pages, written by hand in roff under resources/man; the build fills in the version.
set(TIDEWICK_MAN_PAGES tidewick.1 tidewick-db.1 Mirefall.1)
foreach(page ${TIDEWICK_MAN_PAGES})
  configure_file(${PROJECT_SOURCE_DIR}/resources/man/${page} ${TIDEWICK_INSTALL_STAGE}/man/${page} @ONLY)
  tidewick_gzip(${TIDEWICK_INSTALL_STAGE}/man/${page} ${TIDEWICK_INSTALL_STAGE}/man/${page}.gz)
endforeach()

configure_file(${PROJECT_SOURCE_DIR}/resources/packaging/changelog.in ${TIDEWICK_INSTALL_STAGE}/changelog @ONLY)
tidewick_gzip(${TIDEWICK_INSTALL_STAGE}/changelog ${TIDEWICK_INSTALL_STAGE}/changelog.gz)

configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/${TIDEWICK_APP_ID}.metainfo.xml.in
               ${TIDEWICK_INSTALL_STAGE}/${TIDEWICK_APP_ID}.metainfo.xml @ONLY)

# The PNG icons are drawn from the SVG at build time, so they never show an older picture.
set(TIDEWICK_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(TIDEWICK_ICON_PNGS)
foreach(size ${TIDEWICK_ICON_SIZES})
  list(APPEND TIDEWICK_ICON_PNGS ${TIDEWICK_INSTALL_STAGE}/icons/${size}x${size}.png)
endforeach()
add_custom_command(OUTPUT ${TIDEWICK_ICON_PNGS}
  # Under the sanitizers the leak check would judge Qt's font set-up, not our code.
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:tidewick-render-icon> ${PROJECT_SOURCE_DIR}/resources/tidewick.svg
          ${TIDEWICK_INSTALL_STAGE}/icons ${TIDEWICK_ICON_SIZES}
  DEPENDS tidewick-render-icon ${PROJECT_SOURCE_DIR}/resources/tidewick.svg
  COMMENT "Drawing the icon at ${TIDEWICK_ICON_SIZES} pixels")
list(APPEND TIDEWICK_INSTALL_OUTPUTS ${TIDEWICK_ICON_PNGS})

add_custom_target(tidewick_install_files ALL DEPENDS ${TIDEWICK_INSTALL_OUTPUTS})

# The commands are relative links, so the installed tree can be moved or packaged as it is. They
# dangle in the build tree until installed.
file(MAKE_DIRECTORY ${TIDEWICK_INSTALL_STAGE}/bin)
file(CREATE_LINK ../${TIDEWICK_INSTALL_BUNDLE}/Contents/MacOS/Tidewick ${TIDEWICK_INSTALL_STAGE}/bin/tidewick SYMBOLIC)
file(CREATE_LINK ../${TIDEWICK_INSTALL_BUNDLE}/Contents/Resources/tidewick-db
     ${TIDEWICK_INSTALL_STAGE}/bin/tidewick-db SYMBOLIC)

# The bundle: its files as built, its programs through install(TARGETS) so that they lose the
# build tree's run paths and can be stripped. Every program is named here to keep it out of the
# plain copy.
install(DIRECTORY ${TIDEWICK_BUNDLE_DIR} DESTINATION lib/tidewick USE_SOURCE_PERMISSIONS
  PATTERN "Tidewick" EXCLUDE
  PATTERN "Tidewick Client" EXCLUDE
  PATTERN "Mirefall" EXCLUDE
  PATTERN "Dunsgrove" EXCLUDE
  PATTERN "tidewick-db" EXCLUDE
  PATTERN "libtidewick_network.so" EXCLUDE)
install(TARGETS Tidewick RUNTIME DESTINATION ${TIDEWICK_INSTALL_BUNDLE}/Contents/MacOS)
# A plugin the application loads, not a program: not executable.
install(TARGETS tidewick_network LIBRARY DESTINATION ${TIDEWICK_INSTALL_BUNDLE}/Contents/PlugIns
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
foreach(program Mirefall Dunsgrove tidewick-db)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${TIDEWICK_INSTALL_BUNDLE}/Contents/Resources)
  endif()
endforeach()
if(TARGET tidewick-client)
  install(TARGETS tidewick-client
          RUNTIME DESTINATION "${TIDEWICK_INSTALL_BUNDLE}/Contents/Resources/Tidewick Client.app/Contents/MacOS")
endif()

# Everything the installation takes, without the tests: what scripts/package.sh builds.
add_custom_target(tidewick_installed DEPENDS tidewick_install_files Tidewick tidewick_network)
foreach(program Mirefall Dunsgrove tidewick-db tidewick-client)
  if(TARGET ${program})
    add_dependencies(tidewick_installed ${program})
  endif()
endforeach()

install(FILES ${TIDEWICK_INSTALL_STAGE}/bin/tidewick ${TIDEWICK_INSTALL_STAGE}/bin/tidewick-db DESTINATION bin)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${TIDEWICK_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${TIDEWICK_INSTALL_STAGE}/${TIDEWICK_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/tidewick.svg
        DESTINATION share/icons/hicolor/scalable/apps RENAME ${TIDEWICK_APP_ID}.svg)
foreach(size ${TIDEWICK_ICON_SIZES})
  install(FILES ${TIDEWICK_INSTALL_STAGE}/icons/${size}x${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${TIDEWICK_APP_ID}.png)
endforeach()
foreach(page ${TIDEWICK_MAN_PAGES})
  install(FILES ${TIDEWICK_INSTALL_STAGE}/man/${page}.gz DESTINATION share/man/man1)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/packaging/copyright ${TIDEWICK_INSTALL_STAGE}/changelog.gz
        DESTINATION share/doc/tidewick)

# Installs into a temporary prefix and checks the tree there; the programs run from it.
add_test(NAME install_tree COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-install.sh ${PROJECT_BINARY_DIR})
set_tests_properties(install_tree PROPERTIES LABELS install TIMEOUT 300)
