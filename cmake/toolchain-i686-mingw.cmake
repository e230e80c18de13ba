# Cross-compiles for 32-bit Windows with Debian's mingw-w64 and runs the results under Wine. The
# program must be 32-bit: the automation component is a 32-bit in-process server. The -posix
# compilers are the ones whose standard library has std::thread and std::mutex.
#
# Cross-built dependencies (Qt, libcurl, GoogleTest: tools/build-windows-deps.sh makes them) are
# found in the install prefixes given as CMAKE_FIND_ROOT_PATH on the command line; nothing of the
# build machine's own /usr is ever searched. Qt's moc, uic and rcc in that Qt are programs of the
# build machine and run as they are; the project's own build-time tools are built for the build
# machine in a build of their own (tools/CMakeLists.txt).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest starts every test program through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
