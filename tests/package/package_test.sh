#!/usr/bin/env bash
# Builds the Debian package from the build tree, checks what it holds, and
# runs the executable unpacked from it on a private X server. FORTIFIED
# says whether the tree's build fortifies buffer functions.
#   package_test.sh BUILD_DIR HEADLESS_RUN fortified|unfortified
set -euo pipefail
build=$1
headless_run=$2
fortified=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vantrelle-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 \
    || { cat "$scratch/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}

app_id=example.vantrelle.Vantrelle
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/vantrelle ./usr/share/applications/$app_id.desktop ./usr/share/metainfo/$app_id.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/$app_id.svg ./usr/share/man/man6/vantrelle.6.gz \
            ./usr/share/doc/vantrelle/changelog.gz ./usr/share/doc/vantrelle/copyright; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done

# Debian's own checks: no error and no warning (lintian says more as root,
# which is not the package's concern).
lintian --fail-on error,warning --display-info "$deb" >"$scratch/lintian.log" 2>&1 \
    || { cat "$scratch/lintian.log" >&2; fail "lintian finds errors or warnings"; }
# Hardened as Debian builds are: lintian's notes name what is missing.
hardening_notes=(hardening-no-bindnow hardening-no-relro hardening-no-pie)
[ "$fortified" = unfortified ] || hardening_notes+=(hardening-no-fortify-functions)
for note in "${hardening_notes[@]}"; do
    ! grep -q ": $note " "$scratch/lintian.log" || { cat "$scratch/lintian.log" >&2; fail "lintian notes $note"; }
done

# Dependencies come from the executable's own libraries, and from those that
# the question box loads at run time.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libglut3.12 libx11-6 libxft2 libxrender1 libxrandr2 libxinerama1 libxkbcommon0 libfribidi0; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
[ "$(dpkg-deb -f "$deb" Section)" = graphics ] || fail "Section is not graphics"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no Description"

root=$scratch/root
dpkg -x "$deb" "$root"
desktop=$root/usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -qx 'Terminal=true' "$desktop" || fail "the desktop entry does not ask for a terminal"
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry's icon is not $app_id"
# Task bars match the picture and the question to the entry by their class.
grep -qx 'StartupWMClass=Vantrelle' "$desktop" || fail "the desktop entry has no StartupWMClass"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" >"$scratch/appstream.log" 2>&1 \
    && ! grep -qE '^ *[EW]: ' "$scratch/appstream.log" || { cat "$scratch/appstream.log" >&2; fail "AppStream metadata not clean"; }
grep -q "<id>$app_id</id>" "$root/usr/share/metainfo/$app_id.metainfo.xml" || fail "the metadata's ID is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$root/usr/share/metainfo/$app_id.metainfo.xml" \
    || fail "the metadata does not launch $app_id.desktop"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/vantrelle.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the man page renders with warnings: $warnings"

# The same seen in the program itself: its relocations resolved at start-up
# (BIND_NOW) and then made read-only (GNU_RELRO), and, where fortified, the
# checked variants of buffer functions called.
program=$root/usr/bin/vantrelle
grep -q 'BIND_NOW' <<<"$(readelf -d "$program")" || fail "the program's relocations are bound lazily"
grep -q 'GNU_RELRO' <<<"$(readelf -lW "$program")" || fail "the program has no read-only relocation segment"
if [ "$fortified" = fortified ]; then
    fortified_calls=$(nm -D "$program" | grep -o '__[a-z]*_chk@' | grep -v __stack_chk || true)
    [ -n "$fortified_calls" ] || fail "the program calls no fortified function"
fi

env -u DISPLAY "$headless_run" "$root/usr/bin/vantrelle" "$scratch/first-frame.png" \
    || fail "the unpacked executable did not run as expected"
echo "package ok: $(basename "$deb")"
