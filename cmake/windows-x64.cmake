# The program for 64-bit Windows (the windows preset): Debian's MinGW-w64 with the static Qt that
# packaging/windows/windows-qt.sh builds and keeps in the user's cache folder. Qt's build-time
# tools (moc, rcc, uic) are the build machine's own, Debian's qt6-base-dev-tools.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)

if(NOT QUILLOMET_WINDOWS_QT)
    execute_process(COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/../packaging/windows/windows-qt.sh --prefix
        OUTPUT_VARIABLE qt_prefix OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE qt_prefix_result)
    if(NOT qt_prefix_result EQUAL 0 OR NOT EXISTS ${qt_prefix}/.quillomet-complete)
        message(FATAL_ERROR "The static Qt for Windows is not built yet: run "
            "sh packaging/windows/windows-qt.sh (or give its folder as -DQUILLOMET_WINDOWS_QT=...)")
    endif()
    set(QUILLOMET_WINDOWS_QT ${qt_prefix} CACHE PATH "The static Qt for Windows")
endif()
# The checks that CMake compiles on its own see the same Qt without asking again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUILLOMET_WINDOWS_QT)

list(APPEND CMAKE_FIND_ROOT_PATH ${QUILLOMET_WINDOWS_QT})
set(QT_HOST_PATH /usr)
file(GLOB host_qt_info /usr/lib/*/cmake/Qt6HostInfo)
if(NOT host_qt_info)
    message(FATAL_ERROR "Debian's Qt for the build machine is missing: install qt6-base-dev-tools")
endif()
list(GET host_qt_info 0 host_qt_info)
get_filename_component(QT_HOST_PATH_CMAKE_DIR ${host_qt_info} DIRECTORY)
