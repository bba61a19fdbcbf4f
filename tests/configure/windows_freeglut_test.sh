#!/usr/bin/env bash
# Where the Windows cross-build takes freeglut from, one case a run, each in
# a copy of the source with no ../shared beside it: the source archive,
# checked against its sha256, or an installed MinGW freeglut found through
# CMAKE_PREFIX_PATH; and the one-line errors when neither will do.
#   windows_freeglut_test.sh SOURCE_DIR ARCHIVE CASE
set -euo pipefail
source_dir=$1
archive=$2
case=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vantrelle-freeglut-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
. "$source_dir/tests/scratch.sh"

clone=$scratch/clone/vantrelle
anyones_clone "$source_dir" "$clone"

# configure NAME [SETTING...]: the windows preset into a tree of its own;
# its output goes to $scratch/NAME.log.
configure() {
    local name=$1
    shift
    cmake -S "$clone" --preset windows -B "$scratch/$name" "$@" >"$scratch/$name.log" 2>&1
}

# build NAME TARGET: builds TARGET in the tree that configure NAME made.
build() {
    cmake --build "$scratch/$1" --target "$2" --parallel "$(nproc)" >>"$scratch/$1.log" 2>&1 \
        || { cat "$scratch/$1.log" >&2; fail "$1: $2 did not build"; }
}

# refused NAME MESSAGE [SETTING...]: the configure must fail, saying MESSAGE
# on one line of its own.
refused() {
    local name=$1 message=$2
    shift 2
    if configure "$name" "$@"; then
        fail "$name: configured anyway"
    fi
    sed 's/^ *//' "$scratch/$name.log" | grep -xF "$message" >/dev/null \
        || { cat "$scratch/$name.log" >&2; fail "$name: no line saying: $message"; }
}

sha256() {
    sha256sum "$1" | cut -d' ' -f1
}

# install_freeglut NAME SETTING...: freeglut built from the archive with the
# settings and installed into $scratch/NAME, as a user would install their own.
install_freeglut() {
    local name=$1 source=$scratch/freeglut-source
    shift
    if [ ! -d "$source" ]; then
        mkdir -p "$source"
        tar -xzf "$archive" -C "$source" --strip-components=1
    fi
    cmake -S "$source" -B "$scratch/$name-build" -DCMAKE_TOOLCHAIN_FILE="$clone/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$scratch/$name" -DFREEGLUT_BUILD_DEMOS=OFF \
        -DFREEGLUT_REPLACE_GLUT=ON "$@" >"$scratch/$name-build.log" 2>&1 \
        && cmake --build "$scratch/$name-build" --parallel "$(nproc)" >>"$scratch/$name-build.log" 2>&1 \
        && cmake --install "$scratch/$name-build" >>"$scratch/$name-build.log" 2>&1 \
        || { cat "$scratch/$name-build.log" >&2; fail "freeglut could not be installed into $name"; }
    # Where MSYS2 puts a package's licence.
    install -D -m 644 "$source/COPYING" "$scratch/$name/share/licenses/freeglut/COPYING"
}

# uses_prefix NAME PREFIX DLL [SETTING...]: the program built in tree NAME
# against the freeglut installed in PREFIX, importing freeglut's DLL (and
# carrying it beside the program) when DLL is yes; freeglut's licence is
# found for the zip.
uses_prefix() {
    local name=$1 prefix=$2 dll=$3
    configure "$name" "${@:4}" || { cat "$scratch/$name.log" >&2; fail "$name: configure failed"; }
    build "$name" vantrelle
    local imports
    imports=$(x86_64-w64-mingw32-objdump -p "$scratch/$name/vantrelle.exe" | sed -n 's/^\tDLL Name: //p')
    if [ "$dll" = yes ]; then
        grep -qx libglut.dll <<<"$imports" || fail "$name: the program does not import libglut.dll: $imports"
        [ -f "$scratch/$name/libglut.dll" ] || fail "$name: libglut.dll is not beside the program"
    else
        ! grep -qi glut <<<"$imports" || fail "$name: the program imports a freeglut DLL: $imports"
    fi
    grep -qx "VANTRELLE_FREEGLUT_COPYING:FILEPATH=$prefix/share/licenses/freeglut/COPYING" \
        "$scratch/$name/CMakeCache.txt" || fail "$name: freeglut's licence was not found in $prefix"
}

case $case in
    no-freeglut)
        refused "$case" "No freeglut for the Windows build: no archive at \
$scratch/clone/shared/third_party/freeglut-3.8.0.tar.gz and no MinGW freeglut installed; set VANTRELLE_FREEGLUT_ARCHIVE to \
freeglut 3.8.0's source archive, or CMAKE_PREFIX_PATH to an installed one"
        ;;
    missing-archive)
        refused "$case" "No freeglut archive at $scratch/none.tar.gz: set VANTRELLE_FREEGLUT_ARCHIVE to freeglut \
3.8.0's source archive" -DVANTRELLE_FREEGLUT_ARCHIVE="$scratch/none.tar.gz"
        ;;
    wrong-hash)
        wrong=$(printf 'not freeglut' | sha256sum | cut -d' ' -f1)
        refused "$case" "$archive has SHA-256 $(sha256 "$archive"), not $wrong: for another archive of freeglut 3.8.0, \
set VANTRELLE_FREEGLUT_SHA256 to its SHA-256" -DVANTRELLE_FREEGLUT_ARCHIVE="$archive" -DVANTRELLE_FREEGLUT_SHA256="$wrong"
        ;;
    other-archive)
        # The same release packed again, as upstream's release file differs
        # from a git archive: refused on the known digest, taken with its own
        # (freeglut is built from it as the tree is configured), both named
        # through the environment.
        other=$scratch/freeglut-3.8.0-repacked.tar.gz
        gzip -dc "$archive" | gzip -1 -n >"$other"
        export VANTRELLE_FREEGLUT_ARCHIVE=$other
        refused "$case-refused" "$other has SHA-256 $(sha256 "$other"), not $(sha256 "$archive"): for another archive \
of freeglut 3.8.0, set VANTRELLE_FREEGLUT_SHA256 to its SHA-256"
        VANTRELLE_FREEGLUT_SHA256=$(sha256 "$other") configure "$case" \
            || { cat "$scratch/$case.log" >&2; fail "$case: not taken with its own SHA-256"; }
        build "$case" vantrelle
        ;;
    installed-static)
        install_freeglut static -DFREEGLUT_BUILD_STATIC_LIBS=ON -DFREEGLUT_BUILD_SHARED_LIBS=ON
        uses_prefix "$case" "$scratch/static" no -DCMAKE_PREFIX_PATH="$scratch/static"
        ;;
    installed-dll)
        install_freeglut dll -DFREEGLUT_BUILD_STATIC_LIBS=OFF -DFREEGLUT_BUILD_SHARED_LIBS=ON
        # The prefix named in the environment, as a shell profile would.
        export CMAKE_PREFIX_PATH=$scratch/dll
        uses_prefix "$case" "$scratch/dll" yes
        # Without freeglut's own CMake package, CMake's GLUT module finds it.
        rm -r "$scratch/dll/lib/cmake"
        uses_prefix "$case-module" "$scratch/dll" yes
        ;;
    *)
        fail "no case $case"
        ;;
esac
echo "windows freeglut, $case: ok"
