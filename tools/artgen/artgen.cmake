# The placeholder art pack: `artgen` draws every sheet, frame list, picture, font and sound the
# game names into ${TESSARO_ASSETS_DIR}; `check_assets` lists names the code asks for that the
# pack lacks.
pkg_check_modules(ARTGEN_CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(ARTGEN_VORBIS REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
pkg_check_modules(ARTGEN_JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(ARTGEN_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

file(GLOB ARTGEN_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/artgen/*.cpp)
list(FILTER ARTGEN_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
add_library(artgen_pack STATIC ${ARTGEN_SOURCES})
target_include_directories(artgen_pack PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(artgen_pack PUBLIC PkgConfig::ARTGEN_CAIRO PkgConfig::ARTGEN_VORBIS
  PkgConfig::ARTGEN_JPEG PkgConfig::ARTGEN_FONTCONFIG Threads::Threads)

add_executable(artgen ${PROJECT_SOURCE_DIR}/tools/artgen/main.cpp)
target_link_libraries(artgen PRIVATE artgen_pack)

# Reruns only when artgen changes (or the pack folder, with its stamp, was deleted).
set(ARTGEN_STAMP ${TESSARO_ASSETS_DIR}/.artgen-stamp)
add_custom_command(OUTPUT ${ARTGEN_STAMP}
  COMMAND $<TARGET_FILE:artgen> ${TESSARO_ASSETS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ARTGEN_STAMP}
  DEPENDS artgen
  COMMENT "Drawing the placeholder art pack into ${TESSARO_ASSETS_DIR}"
  VERBATIM)
add_custom_target(assets ALL DEPENDS ${ARTGEN_STAMP})

file(GLOB CHECK_ASSETS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/check_assets/*.cpp)
list(FILTER CHECK_ASSETS_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
add_library(check_assets_lib STATIC ${CHECK_ASSETS_SOURCES})
target_link_libraries(check_assets_lib PUBLIC artgen_pack PkgConfig::PUGIXML)

add_executable(check_assets ${PROJECT_SOURCE_DIR}/tools/check_assets/main.cpp)
target_link_libraries(check_assets PRIVATE check_assets_lib)
target_compile_definitions(check_assets PRIVATE
  TESSARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TESSARO_ASSETS_DIR="${TESSARO_ASSETS_DIR}")
add_dependencies(check_assets assets)

# The pack's tests (tests/platform/artgen) also read pictures and sounds and run the tools;
# their target is made later by the test loop, so it is completed at the end of the directory.
function(tessaro_artgen_complete_tests)
  if(TARGET test_platform_artgen)
    pkg_check_modules(ARTGEN_VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
    target_link_libraries(test_platform_artgen PRIVATE check_assets_lib PkgConfig::ARTGEN_VORBISFILE)
    target_compile_definitions(test_platform_artgen PRIVATE
      ARTGEN_EXE="$<TARGET_FILE:artgen>" CHECK_ASSETS_EXE="$<TARGET_FILE:check_assets>")
    add_dependencies(test_platform_artgen artgen check_assets)
  endif()
endfunction()
cmake_language(DEFER CALL tessaro_artgen_complete_tests)
