# The endless-level soak: `make soak` runs it under the sanitizers for hours of game time.
# The harness is a library of its own so the short soak test can fly the same battle.
file(GLOB SOAK_HARNESS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/soak/*.cpp)
list(FILTER SOAK_HARNESS_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
if(SOAK_HARNESS_SOURCES AND TARGET tessaro_game)
  add_library(soak_harness STATIC ${SOAK_HARNESS_SOURCES})
  target_link_libraries(soak_harness PUBLIC tessaro_game tessaro_engine)
  target_include_directories(soak_harness PUBLIC ${PROJECT_SOURCE_DIR})

  add_executable(soak ${PROJECT_SOURCE_DIR}/tools/soak/main.cpp)
  target_link_libraries(soak PRIVATE soak_harness)
  if(TARGET assets)
    add_dependencies(soak assets)
  endif()

  if(TARGET test_platform_soak)
    target_link_libraries(test_platform_soak PRIVATE soak_harness)
  endif()
endif()
