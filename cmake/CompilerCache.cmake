# Compiles through ccache when it is installed: the test command builds the
# tree four ways, and a clean clone of the same sources then compiles only
# what changed. The paths under the checkout are hashed as relative ones and
# the build folder not at all, so clones in other folders share the objects;
# their debug information names the folder of the build that made them.
option(LUMORA_CCACHE "Compile through ccache when it is installed" ON)
find_program(LUMORA_CCACHE_PROGRAM ccache)
if(LUMORA_CCACHE AND LUMORA_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true ${LUMORA_CCACHE_PROGRAM})
endif()
