#!/bin/sh
# Runs the build commands the README and docs/building.md show, as a newcomer
# types them in a fresh copy of the sources: the README's first command (it
# builds the tool and imports the motor example) and the commands that make
# the release packages from the Release build of the preset "release".
#
#   run_documented_builds.sh SOURCE_DIR WORK
#
# The README's second command, scripts/test.sh, runs the whole suite this
# test belongs to; .ci/run runs it.
set -u
source_dir=$1 work=$2

fail() {
    echo "$*"
    exit 1
}

# The first line of the first block of PAGE fenced as "```sh" that holds
# TEXT (any line when TEXT is empty).
shown_command() {
    awk -v text="$2" '
        /^```sh$/ { inside = 1; next }
        /^```/ { inside = 0; next }
        inside && index($0, text) { print; exit }
    ' "$1"
}

rm -rf "$work"
mkdir -p "$work/source" || exit 1
(cd "$source_dir" && tar --exclude=./build --exclude=./.git -cf - .) | (cd "$work/source" && tar -xf -) ||
    fail "cannot copy the sources to $work/source"

first=$(shown_command "$source_dir/README.md" "")
[ -n "$first" ] || fail "README.md shows no command in a sh block"
echo "\$ $first"
(cd "$work/source" && sh -c "$first") >"$work/first.out" 2>&1
status=$?
tail -n 40 "$work/first.out"
[ "$status" = 0 ] || fail "the README's first command ends with status $status"
grep -qx 'result:   imported' "$work/first.out" || fail "the README's first command imports nothing"
grep -qx '  PhaseC  found' "$work/first.out" || fail "the README's first command finds no winding PhaseC"

packages=$(shown_command "$source_dir/docs/building.md" "cpack --preset release")
[ -n "$packages" ] || fail "docs/building.md shows no command with cpack --preset release"
echo "\$ $packages"
(cd "$work/source" && sh -c "$packages") >"$work/packages.out" 2>&1
status=$?
tail -n 20 "$work/packages.out"
[ "$status" = 0 ] || fail "the release-package commands end with status $status"
release=$work/source/build/release
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$release/CMakeCache.txt" ||
    fail "the packages' build is no Release build"
ls "$release"/vrncircuit-*-linux-*.tar.gz >/dev/null 2>&1 || fail "no tar.gz package in $release"
if command -v dpkg-shlibdeps >/dev/null 2>&1; then
    ls "$release"/vrncircuit_*.deb >/dev/null 2>&1 || fail "no Debian package in $release"
fi
echo "the README's first command and the release-package commands work in a fresh copy"
