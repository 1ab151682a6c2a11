# Installation layout and the Debian package. `bin/brevon` is installed by
# app/; this adds the desktop entry, the icon theme's PNG icons, the manual
# page, the copyright file and the changelog, and configures CPack:
#   cmake --install build --prefix /usr     (DESTDIR=... for a staging tree)
#   cd build && cpack -G DEB                (brevon_<version>_<arch>.deb)

include(GNUInstallDirs)

install(FILES ${PROJECT_SOURCE_DIR}/resources/brevon.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# Made at build time from the icon file's 32-bit images (resources/).
foreach(size IN ITEMS 16 32 48)
  install(FILES ${BREVON_PNG_ICON_DIR}/brevon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME brevon.png)
endforeach()

# Who answers for the package; a distributor puts their own address here.
set(BREVON_PACKAGE_MAINTAINER "Brevon developers <brevon@example.org>" CACHE STRING
    "The Debian package's maintainer, a name and an e-mail address")

# gzip -9n: the best compression, and no name or time stamp in the header,
# so the same input always makes the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
function(brevon_gzip input output)
  execute_process(COMMAND ${GZIP_PROGRAM} -9n -c "${input}" OUTPUT_FILE "${output}"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip ${input} failed")
  endif()
endfunction()

set(packaging_dir ${PROJECT_SOURCE_DIR}/cmake/debian)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/resources/brevon.1.in ${PROJECT_SOURCE_DIR}/LICENSE
  ${packaging_dir}/changelog ${packaging_dir}/copyright.in)

# The manual page carries the version from resources/version.txt.
configure_file(${PROJECT_SOURCE_DIR}/resources/brevon.1.in
               ${PROJECT_BINARY_DIR}/resources/brevon.1 @ONLY)
brevon_gzip(${PROJECT_BINARY_DIR}/resources/brevon.1 ${PROJECT_BINARY_DIR}/resources/brevon.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/resources/brevon.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The machine-readable copyright file carries the licence text of LICENSE:
# every line indented by one blank, and an empty line written as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(FIND "${license}" "Permission is hereby granted" terms_start)
string(SUBSTRING "${license}" ${terms_start} -1 terms)
string(STRIP "${terms}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " BREVON_LICENSE_PARAGRAPHS " ${terms}")
configure_file(${packaging_dir}/copyright.in ${PROJECT_BINARY_DIR}/doc/copyright @ONLY)
brevon_gzip(${packaging_dir}/changelog ${PROJECT_BINARY_DIR}/doc/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/doc/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME brevon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brevon developers")
set(CPACK_PACKAGE_CONTACT "${BREVON_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Simple confirmation utility")
set(CPACK_PACKAGE_DESCRIPTION
    "Shows a message in a small window and waits until someone presses OK\n\
or closes the window, so that a script can tell a person that something\n\
has happened and hold until it has been seen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BREVON_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the executable and its accessibility bridge link, by
# Debian package; a test checks this against their own lists. The C++
# runtime is linked in, so it needs no package.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libx11-6, libxft2, libxrandr2, libfontconfig1, libdbus-1-3")
# Arial's metric-compatible stand-in, for the window's fonts; the shaping
# and bidi libraries, opened only when a message needs them (without them
# such text is drawn character by character); and a face with U+FFFD and
# the common scripts to fall back on.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, libharfbuzz0b, libfribidi0, fonts-dejavu-core")

include(CPack)
