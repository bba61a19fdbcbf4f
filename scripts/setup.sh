# Shared by scripts/run and scripts/test: installing what is missing, and
# building. Sourced, not run.

# Building and running the program, and driving it on a private X server.
build_packages=(cmake g++ make libglut-dev libglu1-mesa-dev libgl-dev libx11-dev libxft-dev libxtst-dev
                libgl1-mesa-dri fonts-dejavu-core)
# A virtual X server, for a machine with no display.
headless_packages=(xvfb)
# The tests: GoogleTest, the XF86VidMode client library, the X servers (Xvfb;
# Xorg with the dummy video driver) and window manager they start, core fonts
# in several sizes, the tools that build and check the Debian package, and
# MinGW-w64 for the Windows code.
test_packages=(libgtest-dev libxxf86vm-dev xvfb xserver-xorg-core xserver-xorg-video-dummy openbox
               xfonts-base dpkg-dev desktop-file-utils man-db g++-mingw-w64-x86-64 valgrind clang-tidy clang-format
               cppcheck)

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

# build_tree DIR [SETTING...]: configures DIR when it is new or when settings
# are given, and builds it; each step says so only when it has something to do.
build_tree() {
    local dir=$1
    shift
    mkdir -p "$dir"
    if [ ! -f "$dir/CMakeCache.txt" ] || [ $# -gt 0 ]; then
        [ -f "$dir/CMakeCache.txt" ] || say "Configuring $dir/"
        cmake -S . -B "$dir" "$@" >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log" >&2; return 1; }
    fi
    local stamp=$dir/.built
    if [ ! -f "$stamp" ] || [ -n "$(find CMakeLists.txt src tools tests data bench -newer "$stamp" -print -quit)" ]; then
        say "Building $dir/"
    fi
    cmake --build "$dir" --parallel "$(nproc)" >"$dir/build.log" 2>&1 || { cat "$dir/build.log" >&2; return 1; }
    touch "$stamp"
}
