# What both MinGW-w64 toolchain files share: Debian's POSIX-threads compilers
# and windres for BREVON_MINGW_TRIPLET, and libraries and headers looked up
# only under that target's own root.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${BREVON_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BREVON_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${BREVON_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${BREVON_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
