# The web build: the game as WebAssembly on one page of our own (platform/web/page), with the
# art pack of the native build (TESSARO_NATIVE_BUILD) and resources/ in packs the page fetches
# as it needs them. The build writes into raw/; publish.mjs makes the site of it (hashed names,
# precompressed copies, the offline worker).
set(TESSARO_NATIVE_BUILD ${PROJECT_SOURCE_DIR}/build/release CACHE PATH "Native build whose art pack the page ships")
set(WEB_ASSETS ${TESSARO_NATIVE_BUILD}/assets)
set(WEB_ARTGEN ${TESSARO_NATIVE_BUILD}/artgen)
set(WEB_OUT ${PROJECT_BINARY_DIR}/site)
set(WEB_RAW ${PROJECT_BINARY_DIR}/raw)
set(WEB_PAGE ${PROJECT_SOURCE_DIR}/platform/web/page)
find_program(WEB_NODE NAMES node nodejs REQUIRED)

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/web/*.cpp)
list(FILTER WEB_SOURCES EXCLUDE REGEX ".*/(main|WebQuery|WebViewport|WebPackCheck|WebHeatMap|WebKeyMap|WebGamepads|DensityGovernor)\\.cpp$")
add_executable(tessaro_web ${PROJECT_SOURCE_DIR}/platform/web/main.cpp ${WEB_SOURCES})
target_link_libraries(tessaro_web PRIVATE platform_headless tessaro_game tessaro_engine)
set_target_properties(tessaro_web PROPERTIES OUTPUT_NAME tessaro SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${WEB_RAW})

# The packs (stage-pack.cmake says what goes where), each with file_packager's list of where
# its files lie in it; the page writes them into its file system itself. "all" is every file
# in one pack, for the benchmark page.
set(WEB_STAGE ${PROJECT_BINARY_DIR}/stage)
set(WEB_PACKS core sheets battle ui-zh ui-en music all)
set(WEB_PACK_OUTPUTS "")
set(WEB_PACK_COMMANDS "")
foreach(pack ${WEB_PACKS})
  set(data ${WEB_RAW}/tessaro-${pack}.data)
  list(APPEND WEB_PACK_OUTPUTS ${data} ${WEB_RAW}/tessaro-${pack}.js)
  # The benchmark page loads its pack with file_packager's own loader, which then holds the list.
  set(metadata "")
  if(NOT pack STREQUAL "all")
    set(metadata --separate-metadata)
    list(APPEND WEB_PACK_OUTPUTS ${WEB_RAW}/tessaro-${pack}.js.metadata)
  endif()
  list(APPEND WEB_PACK_COMMANDS COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
    ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager ${data} --preload ${WEB_STAGE}/${pack}@/
    --js-output=${WEB_RAW}/tessaro-${pack}.js ${metadata} --no-node)
endforeach()
file(GLOB WEB_DOCUMENTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*)
add_custom_command(OUTPUT ${WEB_PACK_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${WEB_STAGE} -DASSETS=${WEB_ASSETS} -DRESOURCES=${PROJECT_SOURCE_DIR}/resources
    -DNODE=${WEB_NODE} -P ${PROJECT_SOURCE_DIR}/platform/web/stage-pack.cmake
  ${WEB_PACK_COMMANDS}
  DEPENDS ${WEB_ASSETS}/.artgen-stamp ${WEB_DOCUMENTS} ${PROJECT_SOURCE_DIR}/platform/web/stage-pack.cmake
    ${PROJECT_SOURCE_DIR}/platform/web/quantise-sheets.mjs ${PROJECT_SOURCE_DIR}/platform/web/png.mjs
    ${PROJECT_SOURCE_DIR}/platform/web/stand-ins.mjs
  COMMENT "Packing the art pack and documents for the page"
  VERBATIM)
add_custom_target(web_data DEPENDS ${WEB_PACK_OUTPUTS})

target_link_options(tessaro_web PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString,allocateUTF8,addRunDependency,removeRunDependency
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=1
  -sENVIRONMENT=web -lidbfs.js -sFORCE_FILESYSTEM=1)

# The icons of the installed web app, drawn by the native build's artgen.
add_custom_command(OUTPUT ${WEB_RAW}/icons/.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${WEB_RAW}/icons
  COMMAND ${WEB_ARTGEN} --web-icons ${WEB_RAW}/icons
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_RAW}/icons/.stamp
  DEPENDS ${WEB_ARTGEN}
  COMMENT "Drawing the web app's icons"
  VERBATIM)

# The site: hashed names, the page's table of them, the worker, compressed copies.
set(WEB_PAGE_FILES ${WEB_PAGE}/index.html ${WEB_PAGE}/tessaro-page.js ${WEB_PAGE}/tessaro-shell.js ${WEB_PAGE}/tessaro-loader.js ${WEB_PAGE}/sw.js ${WEB_PAGE}/manifest.webmanifest)
add_custom_command(OUTPUT ${WEB_OUT}/index.html ${WEB_OUT}/sw.js
  COMMAND ${WEB_NODE} ${PROJECT_SOURCE_DIR}/platform/web/publish.mjs ${WEB_RAW} ${WEB_PAGE} ${WEB_OUT}
  DEPENDS tessaro_web ${WEB_PACK_OUTPUTS} ${WEB_RAW}/icons/.stamp ${WEB_PAGE_FILES}
    ${PROJECT_SOURCE_DIR}/platform/web/publish.mjs
  COMMENT "Publishing the site into ${WEB_OUT}"
  VERBATIM)
add_custom_target(web_site ALL DEPENDS ${WEB_OUT}/index.html ${WEB_OUT}/sw.js)
add_dependencies(tessaro_web web_data)

# The battle benchmark (bench/battle.cpp) as a page of its own, against the same Google
# Benchmark, for `make bench-web`; not part of the game's build.
file(GLOB WEB_BENCHMARK_SOURCES ${TESSARO_BENCHMARK_SOURCE}/src/*.cc)
list(FILTER WEB_BENCHMARK_SOURCES EXCLUDE REGEX ".*/benchmark_main\\.cc$")
add_library(web_benchmark STATIC EXCLUDE_FROM_ALL ${WEB_BENCHMARK_SOURCES})
target_include_directories(web_benchmark SYSTEM PUBLIC ${TESSARO_BENCHMARK_SOURCE}/include)
target_compile_definitions(web_benchmark PUBLIC BENCHMARK_STATIC_DEFINE PRIVATE HAVE_STD_REGEX HAVE_STEADY_CLOCK)
target_compile_options(web_benchmark PRIVATE -w)
add_executable(bench_battle_web EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/bench/battle.cpp
  ${PROJECT_SOURCE_DIR}/bench/support/AllocationCounter.cpp)
target_link_libraries(bench_battle_web PRIVATE platform_headless tessaro_game tessaro_engine web_benchmark)
target_compile_definitions(bench_battle_web PRIVATE TESSARO_ASSETS_DIR="/assets" TESSARO_RESOURCES_DIR="/resources"
  TESSARO_BUILD_TYPE="${CMAKE_BUILD_TYPE}")
set_target_properties(bench_battle_web PROPERTIES OUTPUT_NAME bench_battle SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT}/bench)
target_link_options(bench_battle_web PRIVATE -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=1 --pre-js ${WEB_RAW}/tessaro-all.js)
add_dependencies(bench_battle_web web_data)
set_property(TARGET bench_battle_web APPEND PROPERTY LINK_DEPENDS ${WEB_RAW}/tessaro-all.js)
add_custom_command(TARGET bench_battle_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_RAW}/tessaro-all.data ${WEB_OUT}/bench/tessaro-all.data VERBATIM)
configure_file(${PROJECT_SOURCE_DIR}/platform/web/page/bench.html ${WEB_OUT}/bench/index.html COPYONLY)

# The golden replays, for ?replay=NAME.
file(GLOB WEB_REPLAYS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/replays/*.replay)
foreach(replay ${WEB_REPLAYS})
  get_filename_component(name ${replay} NAME)
  configure_file(${replay} ${WEB_OUT}/replays/${name} COPYONLY)
endforeach()
