# The web build (emcmake cmake): what it takes from outside. pugixml (and, for the benchmark
# page, Google Benchmark) are compiled from the Debian source packages that
# scripts/install-deps.sh unpacks as root; configuring only reads them.
set(web_deps_default /usr/local/src/tessaro-web-deps)
if(DEFINED ENV{TESSARO_WEB_DEPS_DIR})
  set(web_deps_default $ENV{TESSARO_WEB_DEPS_DIR})
endif()
set(TESSARO_WEB_DEPS_DIR ${web_deps_default} CACHE PATH "Unpacked Debian source packages")
set(TESSARO_PUGIXML_SOURCE ${TESSARO_WEB_DEPS_DIR}/pugixml/src)
set(TESSARO_BENCHMARK_SOURCE ${TESSARO_WEB_DEPS_DIR}/benchmark)
if(NOT EXISTS ${TESSARO_PUGIXML_SOURCE}/pugixml.cpp OR NOT EXISTS ${TESSARO_BENCHMARK_SOURCE}/src/benchmark.cc)
  message(FATAL_ERROR "The web build compiles pugixml and Google Benchmark from their Debian source packages "
    "in ${TESSARO_WEB_DEPS_DIR}, which are not there: run `sudo bash scripts/install-deps.sh` (or `make deps` as root).")
endif()
add_library(web_pugixml STATIC ${TESSARO_PUGIXML_SOURCE}/pugixml.cpp)
target_include_directories(web_pugixml SYSTEM PUBLIC ${TESSARO_PUGIXML_SOURCE})
target_compile_options(web_pugixml PRIVATE -w)
add_library(PkgConfig::PUGIXML INTERFACE IMPORTED)
target_link_libraries(PkgConfig::PUGIXML INTERFACE web_pugixml)

# emcc is clang: it does not know GCC's -Wshadow=local, and it warns of overloads of init() that
# GCC (the native builds) accepts.
add_compile_options(-Wno-unknown-warning-option -Wno-overloaded-virtual -Wno-unused-private-field)
set(TESSARO_DESKTOP OFF)

# Only the header folders we use from /usr/include: the whole of it would put the host's C
# library in front of emscripten's.
set(TESSARO_WEB_INCLUDE ${PROJECT_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${TESSARO_WEB_INCLUDE})
foreach(dir rapidjson stb)
  if(NOT EXISTS ${TESSARO_WEB_INCLUDE}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${TESSARO_WEB_INCLUDE}/${dir} SYMBOLIC)
  endif()
endforeach()
set(RAPIDJSON_INCLUDE_DIR ${TESSARO_WEB_INCLUDE})
