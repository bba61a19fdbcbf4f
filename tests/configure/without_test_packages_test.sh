#!/usr/bin/env bash
# Configures and builds the program in scratch trees as a machine would that
# has the program's build packages but not all of the tests': a plain cmake
# build and scripts/run's own build must work there, and asking for the tests
# must fail loudly instead of skipping them. Without a build package the
# configure stops and names it.
#   without_test_packages_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vantrelle-build-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
. "$source_dir/tests/scratch.sh"

# Cache entries that hide a package from CMake as if it were not installed;
# an empty path is taken as searched and not found.
hide() {
    case $1 in
        libgtest-dev) echo -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON ;;
        libxxf86vm-dev) echo -DX11_Xxf86vm_INCLUDE_PATH= ;;
        libxtst-dev) echo -DX11_Xtst_INCLUDE_PATH= ;;
    esac
}

# plain_build NAME PACKAGE...: the plain build of docs/building.md with those packages hidden.
plain_build() {
    local name=$1 hidden=() package
    shift
    for package in "$@"; do
        hidden+=("$(hide "$package")")
    done
    local dir=$scratch/$name log=$scratch/$name.log
    cmake -S "$source_dir" -B "$dir" "${hidden[@]}" >"$log" 2>&1 || { cat "$log" >&2; fail "$name: plain configure failed"; }
    grep -qx "Tests not built: missing $* (scripts/test installs them)" "$log" \
        || { cat "$log" >&2; fail "$name: no one-line note naming $*"; }
    cmake --build "$dir" --target vantrelle --parallel "$(nproc)" >>"$log" 2>&1 \
        || { cat "$log" >&2; fail "$name: the program did not build"; }

    if cmake -S "$source_dir" -B "$dir-asked" -DVANTRELLE_TESTS=ON "${hidden[@]}" >"$log" 2>&1; then
        fail "$name: tests asked for without $* configured anyway"
    fi
    grep -q "Tests asked for, but missing: $*" "$log" || { cat "$log" >&2; fail "$name: the error does not name $*"; }
}

plain_build no-xtest libxtst-dev
plain_build no-gtest libgtest-dev
plain_build no-gtest-no-xtest libgtest-dev libxtst-dev

# scripts/run's build, as on a machine that has the X libraries but not
# GoogleTest: its preset, in a copy of the source whose build/ is still
# empty, builds the program and its headless run's tool.
copy=$scratch/source
copy_source "$source_dir" "$copy"
(cd "$copy" && . scripts/setup.sh && build_preset release "$(hide libgtest-dev)") \
    || fail "scripts/run's build failed without libgtest-dev"
[ -x "$copy/build/release/vantrelle" ] && [ -x "$copy/build/release/tools/headless_run" ] \
    || fail "scripts/run's build lacks the program or its headless run"
# The game mode's guard needs XF86VidMode, as freeglut does.
if cmake -S "$source_dir" -B "$scratch/no-vidmode" "$(hide libxxf86vm-dev)" >"$scratch/no-vidmode.log" 2>&1; then
    fail "configured without libxxf86vm-dev"
fi
grep -q "Xxf86vm development files not found (Debian: libxxf86vm-dev)" "$scratch/no-vidmode.log" \
    || { cat "$scratch/no-vidmode.log" >&2; fail "the error does not name libxxf86vm-dev"; }
echo "builds without the test packages: ok"
