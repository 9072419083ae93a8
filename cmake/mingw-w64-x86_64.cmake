# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix threads), for Qt itself and
# for the tool. With VR_WINDOWS_QT (a cache variable or the environment variable of that name)
# naming a Qt prefix built by scripts/windows, find_package(Qt6) finds that Qt, and the host's
# Qt in /usr serves the tools that run at build time (moc, rcc, uic, lrelease).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VR_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VR_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VR_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VR_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${VR_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VR_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT VR_WINDOWS_QT AND DEFINED ENV{VR_WINDOWS_QT})
    set(VR_WINDOWS_QT "$ENV{VR_WINDOWS_QT}")
endif()
set(VR_WINDOWS_QT "${VR_WINDOWS_QT}" CACHE PATH "Qt for Windows built by scripts/windows")

set(CMAKE_FIND_ROOT_PATH /usr/${VR_MINGW_TRIPLET})
if(VR_WINDOWS_QT)
    list(PREPEND CMAKE_FIND_ROOT_PATH "${VR_WINDOWS_QT}")
    list(PREPEND CMAKE_PREFIX_PATH "${VR_WINDOWS_QT}")
    set(QT_HOST_PATH /usr CACHE PATH "")
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
