# Shared by scripts/run and scripts/test: installing what is missing, and
# building. Sourced, not run.

# Building and running the program.
build_packages=(cmake g++ make libglut-dev libglu1-mesa-dev libgl-dev libx11-dev libxft-dev
                libgl1-mesa-dri fonts-dejavu-core)
# The tests: GoogleTest, XTEST and XF86VidMode clients, and the X servers
# (Xvfb; Xorg with the dummy video driver) and window manager they start.
test_packages=(libgtest-dev libxtst-dev libxxf86vm-dev xvfb xserver-xorg-core xserver-xorg-video-dummy openbox)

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
        command -v sudo >/dev/null || { say "error: missing packages ${missing[*]}, and no sudo to install them"; return 1; }
        sudo=(sudo)
    fi
    say "Installing packages: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Configures (once) and builds the tree in build/; extra arguments go to
# the configure step.
build_tree() {
    if [ ! -f build/CMakeCache.txt ]; then
        say "Configuring in build/"
        cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    elif [ $# -gt 0 ]; then
        cmake -S . -B build "$@" >/dev/null
    fi
    say "Building"
    cmake --build build --parallel "$(nproc)" -- --no-print-directory >/dev/null
}
