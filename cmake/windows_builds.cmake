# Builds Brevon.exe for 32-bit and 64-bit Windows beside the native build,
# each as a build of its own with the MinGW-w64 cross compilers (in
# <build>/windows-i686 and <build>/windows-x86_64), so that the tests can read
# the 32-bit program back and run the 64-bit one under Wine.
#
# Sets BREVON_WINDOWS_EXE_I686 and BREVON_WINDOWS_EXE_X86_64 (the two
# Brevon.exe) and BREVON_WINDOWS_FLOOR_X86_64 (the benchmark's Win32 floor
# program), and the target `brevon_windows` that builds them all. Leaves them
# unset, with a note, when a cross compiler is missing
# (scripts/setup.sh --test installs them). Off by default, as it builds the
# program twice more; scripts/test.sh and bench/run.sh turn it on.

option(BREVON_WINDOWS_BUILDS "Also build Brevon.exe for Windows, for the tests and the benchmark" OFF)
if(NOT BREVON_WINDOWS_BUILDS OR CMAKE_CROSSCOMPILING)
  return()
endif()

include(ExternalProject)
add_custom_target(brevon_windows)
foreach(arch i686 x86_64)
  set(toolchain ${PROJECT_SOURCE_DIR}/cmake/toolchains/mingw-${arch}.cmake)
  find_program(BREVON_MINGW_CXX_${arch} ${arch}-w64-mingw32-g++)
  if(NOT EXISTS ${toolchain} OR NOT BREVON_MINGW_CXX_${arch})
    message(STATUS "Brevon.exe for ${arch} is not built: no ${arch}-w64-mingw32-g++ or toolchain file")
    continue()
  endif()
  set(binary_dir ${CMAKE_BINARY_DIR}/windows-${arch})
  string(TOUPPER ${arch} ARCH)
  set(BREVON_WINDOWS_EXE_${ARCH} ${binary_dir}/app/Brevon.exe)
  set(floor ${binary_dir}/bench/floor_win32.exe)
  ExternalProject_Add(brevon_windows_${arch}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${binary_dir}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${toolchain}
               -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
               -DBREVON_BUILD_TESTS=OFF
               -DBREVON_BUILD_BENCH=ON
    # The sources are the native build's own; the build step runs every time
    # and does nothing when nothing changed.
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${BREVON_WINDOWS_EXE_${ARCH}} ${floor}
    USES_TERMINAL_BUILD OFF)
  add_dependencies(brevon_windows brevon_windows_${arch})
  if(arch STREQUAL "x86_64")
    set(BREVON_WINDOWS_FLOOR_X86_64 ${floor})
  endif()
endforeach()
