#!/usr/bin/env bash
# The build presets name their configuration, so that a multi-config
# generator (Ninja Multi-Config here, Visual Studio on Windows) builds what
# the preset says: the release preset, through a user's preset that only
# changes the generator, builds an optimised, fortified program in Release/
# and no Debug one.
#   multi_config_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vantrelle-multi-config-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
. "$source_dir/tests/scratch.sh"

copy=$scratch/source
copy_source "$source_dir" "$copy"
cat >"$copy/CMakeUserPresets.json" <<'EOF'
{
  "version": 3,
  "configurePresets": [{"name": "multi", "inherits": "release", "generator": "Ninja Multi-Config"}],
  "buildPresets": [{"name": "multi", "inherits": "release", "configurePreset": "multi"}]
}
EOF
log=$scratch/build.log
(cd "$copy" && cmake --preset multi && cmake --build --preset multi --target vantrelle) >"$log" 2>&1 \
    || { cat "$log" >&2; fail "the release preset did not build with Ninja Multi-Config"; }

tree=$copy/build/multi
[ -x "$tree/Release/vantrelle" ] || fail "no Release/vantrelle: $(cd "$tree" && ls -d */vantrelle 2>/dev/null)"
[ ! -e "$tree/Debug/vantrelle" ] || fail "a Debug program was built as well"
# Calls that glibc checks where it knows the buffer's size.
fortified_calls=$(nm -D "$tree/Release/vantrelle" | grep -o '__[a-z]*_chk@' | grep -v __stack_chk || true)
[ -n "$fortified_calls" ] || fail "the Release program calls no fortified function"
echo "release preset under Ninja Multi-Config: ok"
