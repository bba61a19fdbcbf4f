#!/usr/bin/env bash
# scripts/test's Windows step in a clone with no freeglut archive beside it
# and no MinGW freeglut installed, as anyone's clone outside this project's
# CI is: it leaves the Windows build out in one line that says how to supply
# freeglut, and the tests go on without it; in CI that is an error naming the
# archive looked for.
#   windows_left_out_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vantrelle-left-out-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
. "$source_dir/tests/scratch.sh"

clone=$scratch/clone/vantrelle
anyones_clone "$source_dir" "$clone"
archive=$scratch/clone/shared/third_party/freeglut-3.8.0.tar.gz
how="no archive at $archive and no MinGW freeglut installed; set VANTRELLE_FREEGLUT_ARCHIVE to freeglut 3.8.0's \
source archive, or CMAKE_PREFIX_PATH to an installed one"

# windows_step CI: the step as scripts/test takes it, with CI set to CI;
# prints the program it leaves for the tests, its messages in $scratch/err.
windows_step() {
    (cd "$clone" && . scripts/setup.sh && CI=$1 build_windows OFF && echo "program: $windows_executable") \
        2>"$scratch/err"
}

out=$(windows_step "") || { cat "$scratch/err" >&2; fail "the step failed outside CI"; }
[ "$out" = "program: " ] || fail "a Windows program was left for the tests: $out"
expected="Left out the Windows build and its tests under Wine, for want of freeglut: $how"
grep -vx "Configuring build/windows/" "$scratch/err" >"$scratch/said" || true
[ "$(cat "$scratch/said")" = "$expected" ] || fail "not one line saying how to supply freeglut: $(cat "$scratch/err")"

if windows_step true >/dev/null; then
    fail "CI went on without the Windows build"
fi
grep -qxF "error: CI cannot leave the Windows build out, and it has no freeglut: $how" "$scratch/err" \
    || fail "CI's error does not name the archive: $(cat "$scratch/err")"
echo "Windows left out without freeglut, and not in CI: ok"
