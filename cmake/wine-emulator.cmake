# Included by the MinGW toolchain files: Windows programs that CTest runs go
# through scripts/wine-run.sh, with a Wine prefix of the build folder's own.
get_filename_component(ZDS4_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZDS4_WINE_RUN} ${ZDS4_WINE_BITS} ${CMAKE_BINARY_DIR}/wineprefix)
