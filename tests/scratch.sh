# Helpers of the shell tests: failing with a reason, and a copy of the source
# to build in. Sourced, not run.

fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

# copy_source SOURCE_DIR DEST: the source tree without its build trees, its
# git folder or a user's own presets, as a fresh clone has it.
copy_source() {
    mkdir -p "$2"
    tar -C "$1" --exclude=./build --exclude=./.git --exclude=./CMakeUserPresets.json -cf - . | tar -C "$2" -xf -
}

# anyones_clone SOURCE_DIR DEST: a copy of the source as anyone outside this
# project's CI has it: no ../shared beside it, and no freeglut named in the
# environment.
anyones_clone() {
    copy_source "$1" "$2"
    unset VANTRELLE_FREEGLUT_ARCHIVE VANTRELLE_FREEGLUT_SHA256 CMAKE_PREFIX_PATH
}
