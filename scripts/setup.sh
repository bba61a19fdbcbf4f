# Shared by scripts/run, scripts/test and scripts/bench: installing what is
# missing, and building a preset's tree. Sourced, not run.

# Building and running the program, and driving it on a private X server.
build_packages=(cmake g++ make libglut-dev libglu1-mesa-dev libgl-dev libx11-dev libxft-dev libxrender-dev libxtst-dev
                libxrandr-dev libxinerama-dev libgl1-mesa-dri fonts-dejavu-core)
# A virtual X server, for a machine with no display.
headless_packages=(xvfb)
# The tests, a group a line: GoogleTest and the X client libraries they use;
# the X servers (Xvfb; Xorg with the dummy video driver; Xwayland under
# weston) and core fonts in several sizes; the window managers they start (xfwm4 with the session bus it
# reads its settings over) and a desktop's XSETTINGS manager; the keyboard-layout and RandR tools they run; the
# tools that build and check the Debian package; MinGW-w64 for the Windows
# program and Wine to run it; the static and memory checks.
test_packages=(libgtest-dev libxxf86vm-dev
               xvfb xserver-xorg-core xserver-xorg-video-dummy weston xwayland xfonts-base
               openbox xfwm4 dbus-daemon xsettingsd
               x11-xkb-utils xkb-data x11-xserver-utils
               dpkg-dev desktop-file-utils man-db lintian appstream
               g++-mingw-w64-x86-64 wine wine64
               valgrind clang-tidy clang-format cppcheck)

say() {
    printf '%s\n' "$*" >&2
}

# Installs, with apt-get, those of the named Debian packages that are not
# installed yet; quiet when none is missing.
ensure_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { say "error: cannot install ${missing[*]}: not root and no sudo"; return 1; }
        sudo=(sudo)
    fi
    say "Installing packages: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# build_preset NAME [SETTING...]: configures the tree of the configure preset
# NAME, build/NAME, when it is new, when the presets changed since, or when
# settings are given, and builds it with the build preset NAME; each step says
# so only when it has something to do. Each script keeps to its own presets,
# so no script's settings land in another's tree.
build_preset() {
    local name=$1 dir=build/$1
    shift
    mkdir -p "$dir"
    if [ ! -f "$dir/CMakeCache.txt" ] || [ CMakePresets.json -nt "$dir/CMakeCache.txt" ] || [ $# -gt 0 ]; then
        [ -f "$dir/CMakeCache.txt" ] || say "Configuring $dir/"
        cmake --preset "$name" "$@" >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log" >&2; return 1; }
    fi
    announce_build "$dir"
    cmake --build --preset "$name" --parallel "$(nproc)" >"$dir/build.log" 2>&1 || { cat "$dir/build.log" >&2; return 1; }
    touch "$dir/.built"
}

# Says that DIR is built when it is new or a source is newer than its last build.
announce_build() {
    local stamp=$1/.built
    if [ ! -f "$stamp" ] || [ -n "$(find CMakeLists.txt CMakePresets.json cmake src tools tests data bench -newer "$stamp" -print -quit)" ]; then
        say "Building $1/"
    fi
}
