# CPack's settings for the Debian packages (included by CMakeLists.txt beside
# this file, which names the packages). One version, the project's, for all.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zds4)
set(CPACK_PACKAGE_VENDOR Korveth)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ZDS4_PACKAGE_CONTACT})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL ${components})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Dependencies on other packages read from the programs' and library's own
# needs; among ours, from the components' dependencies, at this very version.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# dpkg-shlibdeps finds our own library in the build tree (its package is made in the same run).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/library)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# The shlibs file tells dpkg-shlibdeps of other packages what a program using the
# library depends on; the trigger runs ldconfig once for everything installed
# (scripts/package.sh takes out the maintainer scripts CPack adds to call it too).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/triggers)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "ZDS4_DLL, the library that drives ZDS4 laser sensor controllers
The flat C interface of 126 functions that finds, opens and drives a ZDS4
laser measuring sensor controller over its USB serial link: every setting,
measured values, buffered data and limit data. With a simulated controller
(ZDS4_SIMULATOR=N) for programs that run without hardware.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS Runtime)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "ZDS4_DLL development files
The header ZDS4_DLL.h, the CMake package (find_package(ZDS4_DLL) gives
ZDS4::ZDS4_DLL) and the pkg-config file zds4_dll for programs that use
the ZDS4_DLL library.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION electronics)
set(CPACK_COMPONENT_TOOLS_DEPENDS Runtime)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
  "command-line tools for ZDS4 laser sensor controllers
zds4 reads and writes settings, measures, runs buffering cycles and moves
buffered and limit data (text, CSV, JSON). zds4-sim serves a simulated
controller on a pseudo-terminal. zds4-gateway publishes the controllers of
this PC on an MQTT broker. A udev rule gives the user at the seat access to
the controller's USB adapter and sets its latency timer to 1 ms.")

set(CPACK_DEBIAN_CONSOLE_PACKAGE_SECTION electronics)
set(CPACK_COMPONENT_CONSOLE_DEPENDS Runtime)
set(CPACK_COMPONENT_CONSOLE_DESCRIPTION
  "ZDS4_DLL_SAMPLE, the test console for ZDS4 controllers
An MDI console in which an operator calls each function of the ZDS4_DLL
library by hand and reads the results, buffered-data listings and their
plots.")

set(CPACK_DEBIAN_REFERENCE_PACKAGE_SECTION doc)
set(CPACK_DEBIAN_REFERENCE_PACKAGE_ARCHITECTURE all)
set(CPACK_COMPONENT_REFERENCE_DESCRIPTION
  "API reference of the ZDS4_DLL library
Every function, type and result code of ZDS4_DLL.h, the protocol and the
result codes, in HTML (/usr/share/doc/zds4-doc/html/index.html).")

include(CPack)
