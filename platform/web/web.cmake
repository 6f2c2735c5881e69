# The web build: the game as WebAssembly on one page of our own (platform/web/page), with the
# art pack of the native build (TESSARO_NATIVE_BUILD) and resources/ preloaded as one data file.
set(TESSARO_NATIVE_BUILD ${PROJECT_SOURCE_DIR}/build/release CACHE PATH "Native build whose art pack the page ships")
set(WEB_ASSETS ${TESSARO_NATIVE_BUILD}/assets)
set(WEB_OUT ${PROJECT_BINARY_DIR}/site)

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/web/*.cpp)
list(FILTER WEB_SOURCES EXCLUDE REGEX ".*/(main|WebQuery|WebViewport|WebPackCheck|WebHeatMap|WebKeyMap|WebGamepads|DensityGovernor)\\.cpp$")
add_executable(tessaro_web ${PROJECT_SOURCE_DIR}/platform/web/main.cpp ${WEB_SOURCES})
target_link_libraries(tessaro_web PRIVATE platform_headless tessaro_game tessaro_engine)
set_target_properties(tessaro_web PROPERTIES OUTPUT_NAME tessaro SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT})

# The data file: the pack and the documents, with a list of every file and its size that the
# game checks before it starts.
set(WEB_STAGE ${PROJECT_BINARY_DIR}/stage)
set(WEB_DATA ${WEB_OUT}/tessaro.data)
set(WEB_DATA_JS ${PROJECT_BINARY_DIR}/tessaro-data.js)
file(GLOB WEB_DOCUMENTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*)
add_custom_command(OUTPUT ${WEB_DATA} ${WEB_DATA_JS}
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${WEB_STAGE} -DASSETS=${WEB_ASSETS} -DRESOURCES=${PROJECT_SOURCE_DIR}/resources
    -P ${PROJECT_SOURCE_DIR}/platform/web/stage-pack.cmake
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
    ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager ${WEB_DATA} --preload ${WEB_STAGE}@/ --js-output=${WEB_DATA_JS}
    --no-node
  DEPENDS ${WEB_ASSETS}/.artgen-stamp ${WEB_DOCUMENTS} ${PROJECT_SOURCE_DIR}/platform/web/stage-pack.cmake
  COMMENT "Packing the art pack and documents into tessaro.data"
  VERBATIM)
add_custom_target(web_data DEPENDS ${WEB_DATA} ${WEB_DATA_JS})

target_link_options(tessaro_web PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString,allocateUTF8,addRunDependency,removeRunDependency
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=1
  -sENVIRONMENT=web -lidbfs.js -sFORCE_FILESYSTEM=1
  --pre-js ${WEB_DATA_JS})
set_property(TARGET tessaro_web APPEND PROPERTY LINK_DEPENDS ${WEB_DATA_JS})
add_dependencies(tessaro_web web_data)

# The page itself: our own HTML and script beside the compiled ones.
foreach(page index.html tessaro-page.js tessaro-shell.js)
  configure_file(${PROJECT_SOURCE_DIR}/platform/web/page/${page} ${WEB_OUT}/${page} COPYONLY)
endforeach()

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
  -sEXIT_RUNTIME=1 --pre-js ${WEB_DATA_JS})
add_dependencies(bench_battle_web web_data)
configure_file(${PROJECT_SOURCE_DIR}/platform/web/page/bench.html ${WEB_OUT}/bench/index.html COPYONLY)

# The golden replays, for ?replay=NAME.
file(GLOB WEB_REPLAYS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/replays/*.replay)
foreach(replay ${WEB_REPLAYS})
  get_filename_component(name ${replay} NAME)
  configure_file(${replay} ${WEB_OUT}/replays/${name} COPYONLY)
endforeach()
