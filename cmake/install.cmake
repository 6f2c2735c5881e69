# Installing and packaging: `cmake --install` puts the program in games/, the art pack and our
# documents in share/tessaro/, the README, copyright and changelog in share/doc/tessaro/, the
# manual page in section 6, and a desktop entry, AppStream metadata and icons where desktops
# look for them; `make package` (CPack) makes a Debian package of the same.
# The program finds its data from its own folder (platform/headless/DataPlaces): beside a
# program in a build folder a small paths file names the build's data; an installed one reads
# share/tessaro relative to games/.
include(GNUInstallDirs)

# Games go to games/, where Debian's section "games" wants them.
set(TESSARO_INSTALL_GAMESDIR "games" CACHE STRING "Folder under the prefix for the game program")
set(TESSARO_MAINTAINER "Tessaro developers <tessaro@example.org>" CACHE STRING
  "Maintainer of the package, \"Name <address>\": the Debian control field and the changelog's signature")
set(TESSARO_APP_ID "org.example.tessaro" CACHE STRING "AppStream component id (reverse domain name)")
GNUInstallDirs_get_absolute_install_dir(TESSARO_INSTALL_FULL_GAMESDIR TESSARO_INSTALL_GAMESDIR GAMESDIR)

# The changelog's top entry names the version, so the package, its changelog and its metadata agree.
file(STRINGS ${PROJECT_SOURCE_DIR}/dist/changelog.in TESSARO_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT TESSARO_CHANGELOG_TOP MATCHES "^tessaro \\(([^)]+)\\)")
  message(FATAL_ERROR "dist/changelog.in does not start with \"tessaro (VERSION)\": ${TESSARO_CHANGELOG_TOP}")
endif()
set(TESSARO_VERSION "${CMAKE_MATCH_1}")

if(TARGET tessaro)
  set(TESSARO_PATHS_FOLDER "$<TARGET_FILE_DIR:tessaro>")
elseif(CMAKE_RUNTIME_OUTPUT_DIRECTORY)
  set(TESSARO_PATHS_FOLDER "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
else()
  set(TESSARO_PATHS_FOLDER "${PROJECT_BINARY_DIR}")
endif()
file(GENERATE OUTPUT "${TESSARO_PATHS_FOLDER}/tessaro.paths"
  CONTENT "assets ${TESSARO_ASSETS_DIR}\nresources ${TESSARO_RESOURCES_DIR}\n")

file(RELATIVE_PATH TESSARO_SHARE_FROM_PROGRAM
  "${TESSARO_INSTALL_FULL_GAMESDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/tessaro")
if(TARGET platform_headless)
  target_compile_definitions(platform_headless PRIVATE TESSARO_SHARE_FROM_PROGRAM="${TESSARO_SHARE_FROM_PROGRAM}")
endif()

# Debian wants the changelog and the manual page compressed with gzip -9n: no name or time
# stamp inside, so the package builds the same twice.
find_program(TESSARO_GZIP gzip REQUIRED)
set(TESSARO_DIST_OUT ${PROJECT_BINARY_DIR}/dist)
configure_file(${PROJECT_SOURCE_DIR}/dist/changelog.in ${TESSARO_DIST_OUT}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/dist/tessaro.metainfo.xml.in
  ${TESSARO_DIST_OUT}/${TESSARO_APP_ID}.metainfo.xml @ONLY)
add_custom_command(OUTPUT ${TESSARO_DIST_OUT}/changelog.gz
  COMMAND ${TESSARO_GZIP} -9nf -k ${TESSARO_DIST_OUT}/changelog
  DEPENDS ${TESSARO_DIST_OUT}/changelog
  VERBATIM)
set(TESSARO_DIST_FILES ${TESSARO_DIST_OUT}/changelog.gz)

if(TARGET tessaro)
  install(TARGETS tessaro RUNTIME DESTINATION ${TESSARO_INSTALL_GAMESDIR})
  # The manual page is the program's own --help, so the two never drift apart.
  add_custom_command(OUTPUT ${TESSARO_DIST_OUT}/tessaro.6.gz
    COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/usage-to-man.sh $<TARGET_FILE:tessaro> ${TESSARO_VERSION}
      ${TESSARO_DIST_OUT}/tessaro.6
    COMMAND ${TESSARO_GZIP} -9nf ${TESSARO_DIST_OUT}/tessaro.6
    DEPENDS tessaro ${PROJECT_SOURCE_DIR}/cmake/usage-to-man.sh
    COMMENT "Writing the manual page from tessaro --help"
    VERBATIM)
  list(APPEND TESSARO_DIST_FILES ${TESSARO_DIST_OUT}/tessaro.6.gz)
  install(FILES ${TESSARO_DIST_OUT}/tessaro.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
if(TARGET artgen)
  add_custom_command(OUTPUT ${TESSARO_DIST_OUT}/icons/.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${TESSARO_DIST_OUT}/icons
    COMMAND $<TARGET_FILE:artgen> --icons ${TESSARO_DIST_OUT}/icons
    COMMAND ${CMAKE_COMMAND} -E touch ${TESSARO_DIST_OUT}/icons/.stamp
    DEPENDS artgen
    COMMENT "Drawing the program's icons"
    VERBATIM)
  list(APPEND TESSARO_DIST_FILES ${TESSARO_DIST_OUT}/icons/.stamp)
  install(DIRECTORY ${TESSARO_DIST_OUT}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()
add_custom_target(dist_files ALL DEPENDS ${TESSARO_DIST_FILES})
install(DIRECTORY ${TESSARO_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tessaro/assets
  PATTERN ".artgen-stamp" EXCLUDE)
install(DIRECTORY ${TESSARO_RESOURCES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tessaro/resources)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/dist/copyright ${TESSARO_DIST_OUT}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tessaro)
install(FILES ${PROJECT_SOURCE_DIR}/dist/tessaro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TESSARO_DIST_OUT}/${TESSARO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tessaro")
set(CPACK_PACKAGE_VERSION "${TESSARO_VERSION}")
set(CPACK_PACKAGE_VENDOR "Tessaro")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Portrait vertical-scrolling air-combat shoot-'em-up")
set(CPACK_PACKAGE_DESCRIPTION [=[
Fly a fighter up a scrolling battlefield in a tall portrait window, dodge walls
of enemy bullets and shoot down planes, helicopters, ground guns and bosses
built from many parts, mission by mission or in an endless level.
.
Power-ups, a hangar to choose and refit planes in, super bombs and daily
rewards; keyboard, gamepad or mouse; English and Chinese.]=])
set(CPACK_PACKAGE_CONTACT "${TESSARO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TESSARO_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei, fonts-liberation")
set(CPACK_STRIP_FILES ON)
include(CPack)
