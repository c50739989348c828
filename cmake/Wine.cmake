# The Windows builds run their executables under Wine, each in a private
# prefix inside its build folder: the shipped 32-bit build on Wine's 32-bit
# loader, the 64-bit twin on wine64.
set(FTPCONFIG_RUNS_UNDER_WINE OFF)
if(CMAKE_CROSSCOMPILING AND WIN32)
  set(FTPCONFIG_RUNS_UNDER_WINE ON)
  set(FTPCONFIG_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  set(FTPCONFIG_CAN_RUN_32BIT ${CMAKE_CURRENT_LIST_DIR}/can-run-32bit.sh)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(FTPCONFIG_WINE_LOADER /usr/lib/wine/wine)
    set(FTPCONFIG_WINE_NEEDS_32BIT ON)
  else()
    set(FTPCONFIG_WINE_LOADER /usr/lib/wine/wine64)
    set(FTPCONFIG_WINE_NEEDS_32BIT OFF)
  endif()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()
