# What quillomet.exe carries on Windows, included by app/CMakeLists.txt for its target quillomet:
# resources, version information, icon and manifest, and the link that makes it one file.

# A desktop program: no console window opens with it.
set_target_properties(quillomet PROPERTIES WIN32_EXECUTABLE ON)

# Windows has no Qt folder beside the program: Qt's own texts in Simplified Chinese go into
# it, qtbase's catalogue only, from the build machine's Qt (Debian's qt6-translations-l10n).
find_file(QUILLOMET_QTBASE_ZH_CN qtbase_zh_CN.qm
    PATHS ${QT_HOST_PATH}/share/qt6/translations /usr/share/qt6/translations
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT QUILLOMET_QTBASE_ZH_CN)
    message(FATAL_ERROR "Qt's Chinese translation is missing: install qt6-translations-l10n")
endif()
set(translation ${CMAKE_CURRENT_BINARY_DIR}/translations/qtbase_zh_CN.qm)
add_custom_command(OUTPUT ${translation}
    COMMAND ${CMAKE_COMMAND} -E copy ${QUILLOMET_QTBASE_ZH_CN} ${translation}
    DEPENDS ${QUILLOMET_QTBASE_ZH_CN}
    COMMENT "Copying Qt's Chinese translation"
    VERBATIM)
qt_add_resources(quillomet "translations"
    PREFIX "/translations"
    BASE ${CMAKE_CURRENT_BINARY_DIR}/translations
    FILES ${translation}
    # rcc's first format records no file dates: the same bytes from every build.
    OPTIONS --format-version 1
)

# Qt's folder is the program's folder (qt.conf).
set(windows_dir ${CMAKE_CURRENT_LIST_DIR})
qt_add_resources(quillomet "qt_conf"
    PREFIX "/qt/etc"
    BASE ${windows_dir}
    FILES ${windows_dir}/qt.conf
    OPTIONS --format-version 1
)

# Icon, version information and manifest. The icon holds every size of assets/icon-*.png;
# the installer shows it too.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE QUILLOMET_COPYRIGHT REGEX "^Copyright"
    LIMIT_COUNT 1)
set(QUILLOMET_COPYRIGHT "${QUILLOMET_COPYRIGHT}" PARENT_SCOPE)
set(QUILLOMET_ICO ${PROJECT_BINARY_DIR}/quillomet.ico)
set(QUILLOMET_ICO ${QUILLOMET_ICO} PARENT_SCOPE)
set(icon_pngs ${QUILLOMET_ICON_SIZES})
list(TRANSFORM icon_pngs REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/assets/icon-\\1.png")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${QUILLOMET_ICO}
    COMMAND ${Python3_EXECUTABLE} ${windows_dir}/make_ico.py ${QUILLOMET_ICO} ${icon_pngs}
    DEPENDS ${windows_dir}/make_ico.py ${icon_pngs}
    COMMENT "Packing the icon sizes into quillomet.ico"
    VERBATIM)
set(QUILLOMET_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/quillomet.manifest)
configure_file(${windows_dir}/quillomet.manifest ${QUILLOMET_MANIFEST} @ONLY)
configure_file(${windows_dir}/quillomet.rc.in quillomet.rc @ONLY)
target_sources(quillomet PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/quillomet.rc ${QUILLOMET_ICO})
set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/quillomet.rc APPEND PROPERTY OBJECT_DEPENDS
    ${QUILLOMET_ICO} ${QUILLOMET_MANIFEST})
# The installer and the zip pick the program up at the top of the build folder.
set_target_properties(quillomet PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
if(MINGW)
    # One file: the C++ runtime, libgcc and winpthread go in too (Qt itself is static), so
    # objdump -p lists only Windows' own DLLs. The shipped build carries no symbols. Small: the
    # static Qt of windows-qt.sh here keeps each function in a section of its own, and the link
    # drops those that nothing uses. The same bytes from every build: no link time in the PE
    # header.
    target_link_options(quillomet PRIVATE -static $<$<CONFIG:Release,MinSizeRel>:-s>
        -Wl,--gc-sections -Wl,--no-insert-timestamp)
endif()
