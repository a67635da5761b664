# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (POSIX threads, so that std::thread
# and Qt's threads work). Used for the Windows toolkit (scripts/windows-toolkit.sh) and the
# program's Windows build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FAB_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FAB_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FAB_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${FAB_MINGW}-windres)

# The program's build looks in the Windows toolkit as well (FAB_WINDOWS_TOOLKIT, its install folder).
set(CMAKE_FIND_ROOT_PATH /usr/${FAB_MINGW} ${FAB_WINDOWS_TOOLKIT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
