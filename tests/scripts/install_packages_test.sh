#!/usr/bin/env bash
# How scripts/setup.sh installs packages, one case a run: on a system
# without apt-get it names the Debian packages and stops; beside another
# package manager holding apt's or dpkg's lock it says it waits, and goes on
# once the lock is free. apt-get works there on a scratch root of its own,
# with no package sources, so that nothing is installed.
#   install_packages_test.sh SOURCE_DIR CASE
set -euo pipefail
source_dir=$1
case=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vantrelle-install-XXXXXX")
holder=
trap '[ -z "$holder" ] || kill "$holder" 2>/dev/null; rm -rf "$scratch"' EXIT
. "$source_dir/tests/scratch.sh"

# A package no archive has, so that apt-get, once it has the locks, stops
# at once without installing anything.
package=vantrelle-test-no-such-package

# ensure_packages from a new shell, its error output in $scratch/err.
ensure() {
    (cd "$source_dir" && . scripts/setup.sh && ensure_packages "$@") >"$scratch/out" 2>"$scratch/err"
}

# wait_for TEXT FILE PID: until FILE has a line containing TEXT, while the
# process PID that writes it runs, for at most a minute.
wait_for() {
    local deadline=$((SECONDS + 60))
    until grep -qF "$1" "$2" 2>/dev/null; do
        kill -0 "$3" 2>/dev/null && [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

case $case in
    no-apt-get)
        # Only the tools the script itself uses, as a system of another
        # family has them: no apt-get, no dpkg-query.
        mkdir "$scratch/bin"
        for tool in bash id grep printf cat dirname; do
            ln -s "$(command -v "$tool")" "$scratch/bin/$tool"
        done
        if PATH=$scratch/bin ensure cmake libglut-dev; then
            fail "ensure_packages went on without apt-get"
        fi
        expected="error: this system has no apt-get; install these packages (their Debian names) with its own \
package manager: cmake libglut-dev"
        [ "$(cat "$scratch/err")" = "$expected" ] || fail "not one line naming the packages: $(cat "$scratch/err")"
        ;;
    dpkg-lock | lists-lock)
        [ "$(id -u)" -eq 0 ] || { echo "needs root, for apt-get"; exit 77; }
        root=$scratch/apt
        mkdir -p "$root"/{dpkg,lists/partial,cache/archives/partial,sources.list.d,preferences.d}
        touch "$root/dpkg/status" "$root/sources.list"
        cat >"$root/apt.conf" <<EOF
Dir::State "$root";
Dir::State::status "$root/dpkg/status";
Dir::State::Lists "$root/lists";
Dir::Cache "$root/cache";
Dir::Etc::sourcelist "$root/sources.list";
Dir::Etc::sourceparts "$root/sources.list.d";
Dir::Etc::preferencesparts "$root/preferences.d";
EOF
        export APT_CONFIG=$root/apt.conf
        # The lock that an unattended upgrade holds: the package lists' while
        # it updates them, dpkg's front end's while it installs.
        lock=$([ "$case" = dpkg-lock ] && echo "$root/dpkg/lock-frontend" || echo "$root/lists/lock")
        python3 -c '
import fcntl, os, signal, sys
lock = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT)
fcntl.lockf(lock, fcntl.LOCK_EX)
print("held", flush=True)
signal.pause()' "$lock" >"$scratch/holder" &
        holder=$!
        wait_for held "$scratch/holder" "$holder" || fail "the lock could not be taken"

        ensure "$package" &
        installer=$!
        wait_for "Waiting for another package manager" "$scratch/err" "$installer" \
            || { cat "$scratch/err" >&2; fail "ensure_packages does not say that it waits"; }
        kill -0 "$installer" 2>/dev/null || fail "ensure_packages gave up while the lock was held"
        kill "$holder"
        wait "$holder" 2>/dev/null || true
        holder=
        if wait "$installer"; then
            fail "a package that no archive has was installed"
        fi
        grep -q "Unable to locate package $package" "$scratch/err" \
            || { cat "$scratch/err" >&2; fail "apt-get did not go on once the lock was free"; }
        ;;
    *)
        fail "no case $case"
        ;;
esac
echo "installing packages, $case: ok"
