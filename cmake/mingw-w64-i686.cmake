# Cross build for 32-bit Windows with Debian's mingw-w64 (the POSIX thread model, which the
# C++ library's threads and mutexes need). A 32-bit program is the one file that runs on every
# Windows a disc meets, 32-bit and 64-bit alike. Programs are linked statically, so a built
# .exe needs no DLL beside it; tests run under wine (its 32-bit part, Debian's wine32).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(LAUNCHER_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${LAUNCHER_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LAUNCHER_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${LAUNCHER_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LAUNCHER_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs are Windows programs: CTest and the test discovery start them through wine, with
# a standard user's file permissions even when run as root.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-as-user.sh)
