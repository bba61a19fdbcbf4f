# Shared by scripts/run, scripts/test and scripts/bench: installing what is
# missing, and building a preset's tree. Sourced, not run.

# Building and running the program, and driving it on a private X server.
build_packages=(cmake g++ make libglut-dev libglu1-mesa-dev libgl-dev libx11-dev libxft-dev libxrender-dev libxtst-dev
                libxrandr-dev libxinerama-dev libxxf86vm-dev libgl1-mesa-dri fonts-dejavu-core
                pkgconf libatk-bridge2.0-dev libdbus-1-dev libfribidi-dev libxkbcommon-dev)
# A virtual X server, for a machine with no display.
headless_packages=(xvfb)
# The tests, a group a line: GoogleTest and the X client libraries they use;
# the X servers (Xvfb; Xorg with the dummy video driver; Xwayland under
# the Wayland compositors weston, mutter, kwin, sway and cage, with xhost to
# let the tests into those run as another user and xprop to wait on them)
# and core fonts in several sizes; the window managers they start (xfwm4 with the session bus it
# reads its settings over) and a desktop's XSETTINGS manager; the
# accessibility bus, pyatspi, GObject's Python bindings that a stand-in for
# its service is written with, and Orca with speech-dispatcher; the
# keyboard-layout and RandR tools they run; the
# tools that build and check the Debian package; MinGW-w64 for the Windows
# program, the tools that render its icon, and Wine to run it; the static and
# memory checks; Ninja's multi-config generator that the presets are built
# with once, and Python, which holds a package manager's lock while the
# scripts wait for it; the locales the box is tried in and a font with
# Japanese letters.
test_packages=(libgtest-dev
               xvfb xserver-xorg-core xserver-xorg-video-dummy xfonts-base
               weston mutter kwin-wayland sway cage xwayland x11-utils
               openbox xfwm4 dbus-daemon xsettingsd at-spi2-core python3-pyatspi python3-gi orca speech-dispatcher
               x11-xkb-utils xkb-data x11-xserver-utils
               dpkg-dev desktop-file-utils man-db lintian appstream
               g++-mingw-w64-x86-64 librsvg2-bin icoutils wine wine64
               valgrind clang-tidy clang-format cppcheck
               ninja-build python3
               locales fonts-vlgothic)

say() {
    printf '%s\n' "$*" >&2
}

# Installs, with apt-get, those of the named Debian packages that are not
# installed yet; quiet when none is missing. Where another package manager
# (an unattended upgrade) holds apt's or dpkg's lock, it waits up to five
# minutes for it.
ensure_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if ! command -v apt-get >/dev/null; then
        say "error: this system has no apt-get; install these packages (their Debian names) with its own package manager: ${missing[*]}"
        return 1
    fi

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { say "error: cannot install ${missing[*]}: not root and no sudo"; return 1; }
        sudo=(sudo)
    fi
    # apt-get's messages in English, which say_when_waiting reads.
    local apt_get=("${sudo[@]}" env LC_ALL=C DEBIAN_FRONTEND=noninteractive
                   apt-get -o DPkg::Lock::Timeout=$package_lock_timeout)
    say "Installing packages: ${missing[*]}"
    update_package_lists "${apt_get[@]}" || return 1
    # Its output is kept for a failure; the pipeline fails with apt-get here
    # whatever the caller's options.
    local - log status=0
    set -o pipefail
    log=$(mktemp)
    "${apt_get[@]}" install -y -q --no-install-recommends "${missing[@]}" 2>&1 | tee "$log" | say_when_waiting \
        || { status=$?; cat "$log" >&2; }
    rm -f "$log"
    return "$status"
}

# Seconds to wait for another package manager's lock.
package_lock_timeout=300

say_waiting_for_lock() {
    say "Waiting for another package manager to release its lock (up to $((package_lock_timeout / 60)) minutes)"
}

# update_package_lists APT_GET...: apt-get update, which takes the package
# lists' lock without waiting for it, tried again while another holds it.
update_package_lists() {
    local deadline=$((SECONDS + package_lock_timeout)) output waiting=
    until output=$("$@" update -qq 2>&1); do
        if [[ $output != *"Could not get lock"* ]] || [ $SECONDS -ge $deadline ]; then
            printf '%s\n' "$output" >&2
            return 1
        fi
        [ -n "$waiting" ] || say_waiting_for_lock
        waiting=yes
        sleep 1
    done
}

# Reads apt-get's progress and says once that it waits for a lock, when it does.
say_when_waiting() {
    local line waiting=
    while IFS= read -r line; do
        if [ -z "$waiting" ] && [[ $line == "Waiting for cache lock"* ]]; then
            say_waiting_for_lock
            waiting=yes
        fi
    done
}

# configure_preset NAME [SETTING...]: configures the tree of the configure
# preset NAME, build/NAME, when it is new, when the presets changed since, or
# when settings are given, saying so when the tree is new; CMake's output
# goes to build/NAME/configure.log.
configure_preset() {
    local name=$1 dir=build/$1
    shift
    mkdir -p "$dir"
    if [ ! -f "$dir/CMakeCache.txt" ] || [ CMakePresets.json -nt "$dir/CMakeCache.txt" ] || [ $# -gt 0 ]; then
        [ -f "$dir/CMakeCache.txt" ] || say "Configuring $dir/"
        cmake --preset "$name" "$@" >"$dir/configure.log" 2>&1
    fi
}

# build_preset NAME [SETTING...]: configures build/NAME as configure_preset
# does and builds it with the build preset NAME; each step says so only when
# it has something to do, and a failing one shows its output in full. Each
# script keeps to its own presets, so no script's settings land in another's
# tree.
build_preset() {
    local name=$1 dir=build/$1
    configure_preset "$@" || { cat "$dir/configure.log" >&2; return 1; }
    announce_build "$dir"
    cmake --build --preset "$name" --parallel "$(nproc)" >"$dir/build.log" 2>&1 || { cat "$dir/build.log" >&2; return 1; }
    touch "$dir/.built"
}

# build_windows WERROR: builds the windows preset, with warnings as errors
# when WERROR is ON, and sets windows_executable to its program. Without a
# freeglut to build it with, it says in one line that the Windows build and
# its tests under Wine are left out and how to supply freeglut, and sets
# windows_executable empty; in CI, which must never leave Windows out, that
# is an error.
build_windows() {
    windows_executable=
    if configure_preset windows -DVANTRELLE_WERROR="$1"; then
        build_preset windows || return 1
        windows_executable=$PWD/build/windows/vantrelle.exe
        return 0
    fi
    local log=build/windows/configure.log reason
    reason=$(sed -n 's/^ *No freeglut for the Windows build: //p' "$log")
    if [ -z "$reason" ]; then
        cat "$log" >&2
        return 1
    fi
    if [ -n "${CI:-}" ]; then
        say "error: CI cannot leave the Windows build out, and it has no freeglut: $reason"
        return 1
    fi
    say "Left out the Windows build and its tests under Wine, for want of freeglut: $reason"
}

# test_preset NAME [WHAT]: runs the test preset NAME, saying so (and WHAT
# its tree is); prints ctest's summary when every test passed, and its whole
# output otherwise.
test_preset() {
    local log=build/$1/test.log
    say "Testing build/$1/${2:+, $2}"
    if ctest --preset "$1" --parallel "$(nproc)" >"$log" 2>&1; then
        sed -n '/tests passed, /,$p' "$log"
    else
        cat "$log" >&2
        return 1
    fi
}

# Whether clang++ can build a libFuzzer target, as the fuzz preset does.
has_libfuzzer() {
    command -v clang++ >/dev/null || return 1
    local dir status=0
    dir=$(mktemp -d)
    printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$dir/probe.cpp"
    clang++ -fsanitize=fuzzer,address,undefined -o "$dir/probe" "$dir/probe.cpp" >/dev/null 2>&1 || status=1
    rm -rf "$dir"
    return "$status"
}

# Says that DIR is built when it is new or a source is newer than its last build.
announce_build() {
    local stamp=$1/.built
    if [ ! -f "$stamp" ] || [ -n "$(find CMakeLists.txt CMakePresets.json cmake src tools tests data bench -newer "$stamp" -print -quit)" ]; then
        say "Building $1/"
    fi
}
