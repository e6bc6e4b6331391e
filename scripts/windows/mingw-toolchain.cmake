# Cross-compiling for 64-bit Windows with MinGW-w64. The -posix compilers, since the default
# ones have no std::thread. TELLWISP_QT_DIR names the Qt built for Windows (see build-qt.sh):
# CMake looks for the target's packages, libraries and headers there and in MinGW's own tree.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TELLWISP_QT_DIR)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${TELLWISP_QT_DIR})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Debian's Qt source leaves its plugins' packages unloaded unless asked; the portable folder
# takes the platform and style plugins by their targets.
set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)
# moc, rcc and uic come from the build machine's Qt of the same version, whose CMake packages
# Debian keeps under the multiarch folder.
if(NOT QT_HOST_PATH_CMAKE_DIR)
    execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH
        OUTPUT_VARIABLE build_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${build_multiarch}/cmake)
endif()
