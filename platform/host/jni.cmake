# The phone build's host bridge over JNI (platform_jni) and what its test needs: a JDK's jni.h
# and libjvm, and javac for the stand-in host classes under tests/java. Without a JDK the game
# builds as before and test_platform_jni reports itself skipped.
option(TESSARO_JNI "Build the JNI host bridge and its test when a JDK is found" ON)

# The bridge is the phone's: keep it out of the desktop runtime's platform_headless.
if(TARGET platform_headless)
  get_target_property(_tessaro_headless_sources platform_headless SOURCES)
  list(FILTER _tessaro_headless_sources EXCLUDE REGEX "/platform/host/Jni[^/]*\\.cpp$")
  set_property(TARGET platform_headless PROPERTY SOURCES ${_tessaro_headless_sources})
endif()

set(TESSARO_JNI_READY OFF)
set(TESSARO_JNI_SKIP_REASON "")
if(NOT TESSARO_JNI)
  set(TESSARO_JNI_SKIP_REASON "configured with -DTESSARO_JNI=OFF")
else()
  find_package(JNI COMPONENTS JVM)
  if(NOT JNI_FOUND OR NOT JAVA_JVM_LIBRARY)
    set(TESSARO_JNI_SKIP_REASON "no JDK (jni.h and libjvm) was found when configuring; install default-jdk-headless")
  endif()
endif()

if(JNI_FOUND AND JAVA_JVM_LIBRARY AND TESSARO_JNI)
  # javac of the same JDK as libjvm, so the VM can read the classes it compiles.
  get_filename_component(_tessaro_jdk_home "${JAVA_JVM_LIBRARY}" DIRECTORY)  # lib/server
  get_filename_component(_tessaro_jdk_home "${_tessaro_jdk_home}/../.." ABSOLUTE)
  find_program(TESSARO_JAVAC javac HINTS "${_tessaro_jdk_home}/bin" NO_DEFAULT_PATH)
  if(NOT TESSARO_JAVAC)
    find_program(TESSARO_JAVAC javac)
  endif()

  # The entry points take the native interface's types wherever the game is built.
  if(GAME_SOURCES)
    target_include_directories(tessaro_game SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
  else()
    target_include_directories(tessaro_game SYSTEM INTERFACE ${JNI_INCLUDE_DIRS})
  endif()

  file(GLOB TESSARO_JNI_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/host/Jni*.cpp)
  add_library(platform_jni STATIC ${TESSARO_JNI_SOURCES})
  target_include_directories(platform_jni SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
  target_link_libraries(platform_jni PUBLIC tessaro_game tessaro_engine)

  if(TESSARO_JAVAC)
    # Two builds of the host class: the whole one, and one lacking showRewordAD.
    set(TESSARO_JAVA_CLASSES_DIR ${PROJECT_BINARY_DIR}/java)
    set(_tessaro_java_stamps "")
    foreach(variant host host_without_reword_ad)
      file(GLOB_RECURSE _tessaro_java_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/java/${variant}/*.java)
      set(_stamp ${TESSARO_JAVA_CLASSES_DIR}/${variant}.stamp)
      add_custom_command(
        OUTPUT ${_stamp}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${TESSARO_JAVA_CLASSES_DIR}/${variant}
        COMMAND ${TESSARO_JAVAC} -Xlint:all -Werror -encoding UTF-8
                -d ${TESSARO_JAVA_CLASSES_DIR}/${variant} ${_tessaro_java_sources}
        COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
        DEPENDS ${_tessaro_java_sources}
        COMMENT "Compiling the stand-in host classes (${variant})"
        VERBATIM)
      list(APPEND _tessaro_java_stamps ${_stamp})
    endforeach()
    add_custom_target(tessaro_java_hosts DEPENDS ${_tessaro_java_stamps})
    set(TESSARO_JNI_READY ON)
  else()
    set(TESSARO_JNI_SKIP_REASON "a JDK was found but not its javac, so the host classes cannot be compiled")
  endif()
endif()

# The test program is made by the test loop further down; wire it up once that has run.
function(tessaro_wire_jni_test)
  if(NOT TARGET test_platform_jni)
    return()
  endif()
  if(NOT TESSARO_JNI_READY)
    target_compile_definitions(test_platform_jni PRIVATE TESSARO_JNI_SKIP_REASON="${TESSARO_JNI_SKIP_REASON}")
    return()
  endif()
  target_link_libraries(test_platform_jni PRIVATE platform_jni ${JAVA_JVM_LIBRARY})
  target_compile_definitions(test_platform_jni PRIVATE
    TESSARO_HAS_JVM=1
    TESSARO_JAVA_HOST_DIR="${TESSARO_JAVA_CLASSES_DIR}/host"
    TESSARO_JAVA_HOST_WITHOUT_REWORD_AD_DIR="${TESSARO_JAVA_CLASSES_DIR}/host_without_reword_ad")
  # The VM resolves the host class's native methods by name in the test program itself.
  set_target_properties(test_platform_jni PROPERTIES ENABLE_EXPORTS ON)
  add_dependencies(test_platform_jni tessaro_java_hosts)
  # The VM handles SIGSEGV itself and keeps its memory to the end: the sanitizers must let it.
  # Read by CTest after the discovered tests' own file, so it can name them.
  set(_env_file ${PROJECT_BINARY_DIR}/test_platform_jni_environment.cmake)
  file(WRITE ${_env_file}
    "if(DEFINED test_platform_jni_TESTS)\n"
    "  set_tests_properties(\${test_platform_jni_TESTS} PROPERTIES ENVIRONMENT\n"
    "    \"ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:detect_leaks=0\")\n"
    "endif()\n")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${_env_file})
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tessaro_wire_jni_test)
