# The parts of the web runtime that are plain C++ (query options, frame fitting, the data
# check, the key table, gamepad sampling, the drawing density) build in every runtime, so the native tests cover them.
target_sources(platform_headless PRIVATE
  ${PROJECT_SOURCE_DIR}/platform/web/WebQuery.cpp
  ${PROJECT_SOURCE_DIR}/platform/web/WebViewport.cpp
  ${PROJECT_SOURCE_DIR}/platform/web/WebPackCheck.cpp
  ${PROJECT_SOURCE_DIR}/platform/web/WebKeyMap.cpp
  ${PROJECT_SOURCE_DIR}/platform/web/WebGamepads.cpp
  ${PROJECT_SOURCE_DIR}/platform/web/DensityGovernor.cpp)
