# Cross-compiling Brevon.exe for Windows with Debian's MinGW-w64 compilers
# (g++-mingw-w64-i686), POSIX threads variant:
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR x86)
set(BREVON_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
