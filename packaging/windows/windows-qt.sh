#!/bin/sh
# Builds the static Qt that the Windows program links against, from Debian's own source package of
# qtbase, with Debian's MinGW-w64, once: the result is kept under
# ${XDG_CACHE_HOME:-$HOME/.cache}/quillomet/ in a folder named for the Qt version and for what
# makes the build (the configure options, the text of the edits to Qt's sources and of the
# configure step below, the cross toolchain file), and a second run finds it there and does
# nothing.
#   sh packaging/windows/windows-qt.sh           build it unless it is there
#   sh packaging/windows/windows-qt.sh --prefix  print the folder it is (or would be) in, build
#                                                nothing
#
# Qt's tools that run during the build (moc, rcc, uic) are Debian's qt6-base-dev-tools, which must
# be the same version as the source: the version is taken from the installed package.
set -eu

repo=$(cd "$(dirname "$0")/../.." && pwd)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/quillomet"

# Core, Gui and Widgets with the windows platform plugin and its styles, nothing else.
# - No tablet events: Debian's source leaves out Qt's copy of wintab.h, which they need.
# - OpenGL stays dynamic (chosen at run time, so no GL library is linked): with it switched off
#   the windows plugin of Qt 6.4.2 does not compile.
# - The static runtime: no libstdc++, libgcc or winpthread DLL beside the program.
# - Small: optimised for size, each function and datum in a section of its own for the linker to
#   drop, and without the widgets, dialogs and formats that the window never shows, where Qt's
#   styles and accessibility would otherwise pull them in. The windows and windowsvista styles of
#   Qt 6.4.2 do not compile without item views, tab bars, spin and combo boxes, message boxes and
#   input dialogs, so those stay. No link-time optimisation (-ltcg): Qt compiles for MinGW into
#   big-object COFF files (-Wa,-mbig-obj), which GCC's LTO plugin cannot read, so a program's
#   link would find no symbols in the archives of slim LTO objects.
# - Relocatable: Qt's prefix is the program's folder, found at run time, so no folder of the build
#   machine is written into QtCore (a static Qt otherwise keeps its install folder there, and a
#   program looks for qt.conf, qtlogging.ini and translations under it).
options="-release -feature-relocatable -static -static-runtime -xplatform win32-g++
    -nomake examples -nomake tests
    -optimize-size -gc-binaries
    -no-feature-network -no-feature-sql -no-feature-printsupport -no-feature-testlib
    -no-feature-concurrent -no-feature-xml -no-dbus
    -no-feature-tabletevent -opengl dynamic -no-feature-vulkan
    -qt-zlib -qt-pcre -qt-libpng -no-libjpeg -no-freetype -qt-harfbuzz -qt-doubleconversion
    -no-feature-zstd -no-feature-gif -no-feature-ico -no-feature-textmarkdownreader
    -no-feature-textmarkdownwriter -no-feature-textodfwriter -no-feature-pdf -no-feature-picture
    -no-feature-movie -no-feature-imageformat_ppm -no-feature-imageformat_xbm
    -no-feature-mimetype -no-feature-timezone -no-feature-systemtrayicon
    -no-feature-cssparser -no-feature-style-stylesheet -no-feature-style-fusion
    -no-feature-colordialog -no-feature-filedialog -no-feature-fontdialog
    -no-feature-progressdialog -no-feature-errormessage -no-feature-wizard -no-feature-mdiarea
    -no-feature-dockwidget -no-feature-statusbar -no-feature-sizegrip -no-feature-splitter
    -no-feature-toolbox -no-feature-graphicsview -no-feature-graphicseffect -no-feature-columnview
    -no-feature-listwidget -no-feature-treewidget -no-feature-tablewidget -no-feature-undoview
    -no-feature-completer -no-feature-fscompleter -no-feature-fontcombobox
    -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-dial -no-feature-progressbar
    -no-feature-lcdnumber -no-feature-splashscreen -no-feature-keysequenceedit
    -no-feature-commandlinkbutton -no-feature-textbrowser -no-feature-syntaxhighlighter
    -no-feature-scroller -no-feature-rubberband -no-feature-whatsthis -no-feature-statustip
    -no-feature-gestures
    -no-feature-undocommand -no-feature-undostack -no-feature-undogroup
    -no-feature-desktopservices -no-feature-process -no-feature-sharedmemory
    -no-feature-systemsemaphore -no-feature-filesystemwatcher
    -no-feature-islamiccivilcalendar -no-feature-jalalicalendar -no-feature-hijricalendar
    -no-feature-sortfilterproxymodel -no-feature-transposeproxymodel
    -no-feature-concatenatetablesproxymodel -no-feature-stringlistmodel"

# Two changes to Qt's own build lists, which no configure option makes, for a smaller program:
# - one picture of the common style instead of all (0.3 MiB of PNG files: Qt's standard icons for
#   dialogs, file views and the like, none of which the window shows; its context menus have no
#   icons on Windows). One stays because a static QApplication loads the resource it is in;
# - no just-in-time compiler for regular expressions (PCRE2's JIT, 0.14 MiB): Qt's patterns run
#   in PCRE2's interpreter instead.
change_sources() {
    sed -i -e '/^set(qstyle_resource_files$/,/^)$/{/^set(\|^)$\|cleartext-16\.png/!d}' \
        src/widgets/CMakeLists.txt
    sed -i -e 's/^\(qt_internal_extend_target(BundledPcre2 CONDITION QNX OR UIKIT\)$/\1 OR WIN32/' \
        src/3rdparty/pcre2/CMakeLists.txt
    if ! { grep -q 'CONDITION QNX OR UIKIT OR WIN32$' src/3rdparty/pcre2/CMakeLists.txt &&
        ! grep -q 'styles/images/standardbutton' src/widgets/CMakeLists.txt &&
        grep -q 'styles/images/cleartext-16.png' src/widgets/CMakeLists.txt; }; then
        echo "windows-qt.sh: Qt's build lists are not as expected" >&2
        return 1
    fi
}

# The Debian version of Qt, from the host tools' package (qt6-base-dev brings them).
debian_version() {
    dpkg-query -W -f='${source:Version}' qt6-base-dev-tools 2>/dev/null ||
        dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null ||
        { echo "windows-qt.sh: qt6-base-dev is not installed" >&2; return 1; }
}

# Configures Qt in the current folder, the sources in $1 and the install folder $2. Qt's own
# sources and build folder are named qtbase and qtbuild in what the compiler writes (__FILE__ in
# its assertions and warnings), so that no folder of the build machine goes into the program.
configure_qt() {
    # shellcheck disable=SC2086 # one word per option
    "$1/configure" -prefix "$2" $options -qt-host-path /usr -- -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_BUILD_MULTIARCH)/cmake" \
        -DCMAKE_C_FLAGS="-ffile-prefix-map=$1=qtbase -ffile-prefix-map=$(pwd)=qtbuild" \
        -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$1=qtbase -ffile-prefix-map=$(pwd)=qtbuild"
}

# The cache key: the Qt version, the options, and the text of the two functions above and of the
# toolchain file as this script holds them, so that a changed edit or flag never finds an old Qt.
# A file it cannot read would go unnoticed inside the pipe, and give a key that finds no Qt.
prefix_of() {
    for file in "$repo/packaging/windows/windows-qt.sh" "$repo/cmake/mingw-w64-x86_64.cmake"; do
        [ -r "$file" ] || { echo "windows-qt.sh: cannot read $file" >&2; return 1; }
    done
    key=$({
        printf '%s\n%s\n' "$1" "$options"
        sed -n -e '/^change_sources() {$/,/^}$/p' -e '/^configure_qt() {$/,/^}$/p' \
            "$repo/packaging/windows/windows-qt.sh"
        cat "$repo/cmake/mingw-w64-x86_64.cmake"
    } | sha256sum | cut -c1-12)
    upstream=${1%%+*}
    echo "$cache/qt-$upstream-windows-x64-static-$key"
}

case "${1:-}" in
--prefix)
    prefix_of "$(debian_version)"
    exit 0
    ;;
"") ;;
*)
    echo "usage: sh packaging/windows/windows-qt.sh [--prefix]" >&2
    exit 2
    ;;
esac

started=$(date +%s)
step() { printf '\n==> [%s/6] %s (%d s so far)\n' "$1" "$2" "$(($(date +%s) - started))"; }

step 1 "Debian packages for the cross build"
sh "$repo/tools/install-deps.sh" --windows

version=$(debian_version)
prefix=$(prefix_of "$version")
stamp="$prefix/.quillomet-complete"
if [ -e "$stamp" ]; then
    echo "Qt $version for Windows is ready in $prefix"
    exit 0
fi
work="$prefix.build"
echo "Qt $version for Windows goes into $prefix"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources"

step 2 "Debian's source package of qtbase $version"
# The machine's apt sources may hold binary entries only. A private apt state in the build folder
# gets the source entries from the same archives, so that the machine's own apt setup stays as it
# is: each deb822 stanza and one-line entry of Types deb becomes one of deb-src.
for list in /etc/apt/sources.list.d/*.sources; do
    [ -e "$list" ] || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$list" >"$work/apt/sources/$(basename "$list")"
done
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$list" ] || continue
    sed -n -e 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" \
        >"$work/apt/sources/$(basename "$list")"
done
apt_private="-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$work/apt/sources
    -o Dir::State::Lists=$work/apt/lists -o Dir::Cache=$work/apt/cache
    -o APT::Sandbox::User=$(id -un)"
# A source list that some other archive on the machine lacks is no reason to stop; a missing
# qtbase source is, below.
# shellcheck disable=SC2086 # one word per option
apt-get -q $apt_private update || echo "windows-qt.sh: some source lists could not be fetched"
# shellcheck disable=SC2086
(cd "$work" && apt-get -q $apt_private source --download-only "qt6-base=$version")
(cd "$work" && dpkg-source -x ./qt6-base_*.dsc qtbase >/dev/null)
(cd "$work/qtbase" && change_sources)

step 3 "Configuring Qt (static, Core/Gui/Widgets, windows plugin)"
mkdir -p "$work/build"
cd "$work/build"
configure_qt "$work/qtbase" "$prefix"

# CMAKE_BUILD_PARALLEL_LEVEL, when set, caps the jobs (a machine shared with others).
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
step 4 "Building Qt with $jobs jobs (ninja counts the steps)"
cmake --build . --parallel "$jobs"

step 5 "Installing Qt into $prefix"
cmake --install . >/dev/null

step 6 "Cleaning up"
cd "$cache"
rm -rf "$work"
printf 'Qt %s\n%s\n' "$version" "$options" >"$stamp"
echo "Qt $version for Windows is ready in $prefix ($(($(date +%s) - started)) s)"
