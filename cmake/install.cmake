# Installing and packaging: `cmake --install` puts the program in bin/, the art pack and our
# documents in share/tessaro/, the README in share/doc/tessaro/, and a desktop entry and icon
# where desktops look for them; `make package` (CPack) makes a Debian package of the same.
# The program finds its data from its own folder (platform/headless/DataPlaces): beside a
# program in a build folder a small paths file names the build's data; an installed one reads
# share/tessaro relative to bin/.
include(GNUInstallDirs)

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
  "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/tessaro")
if(TARGET platform_headless)
  target_compile_definitions(platform_headless PRIVATE TESSARO_SHARE_FROM_PROGRAM="${TESSARO_SHARE_FROM_PROGRAM}")
endif()

if(TARGET tessaro)
  install(TARGETS tessaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${TESSARO_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tessaro/assets
  PATTERN ".artgen-stamp" EXCLUDE)
install(DIRECTORY ${TESSARO_RESOURCES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tessaro/resources)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tessaro)
install(FILES ${PROJECT_SOURCE_DIR}/dist/tessaro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/dist/tessaro.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tessaro")
set(CPACK_PACKAGE_VERSION "0.1.0")
set(CPACK_PACKAGE_VENDOR "Tessaro")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Portrait vertical-scrolling air-combat shoot-'em-up")
set(CPACK_PACKAGE_CONTACT "Tessaro developers <tessaro@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei, fonts-liberation")
set(CPACK_STRIP_FILES ON)
include(CPack)
