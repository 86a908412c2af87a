#!/usr/bin/env bash
# Runs the guard's installer into a folder of its own (ZENTAVO_GUARD_ROOT) with the programs
# of a build tree: twice (nothing changes the second time), then --remove.
#   test_install_guard.sh <install-guard.sh> <build folder>
set -euo pipefail
script="$1"
build="$2"
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
run() { ZENTAVO_GUARD_ROOT="$dest" ZENTAVO_GUARD_BUILD="$build" bash "$script" "$@" > /dev/null; }
fail() { echo "FAIL: $*"; exit 1; }

run nobody
for file in usr/local/lib/zentavo/zentavo-guard usr/local/lib/zentavo/zentavo-desktop \
  etc/systemd/system/zentavo-guard.service etc/dbus-1/system.d/com.zentavo.Guard.conf \
  usr/share/polkit-1/actions/com.zentavo.guard.policy etc/zentavo-guard/settings.json \
  var/lib/zentavo-guard/state.json; do
  [ -e "$dest/$file" ] || fail "$file is not installed"
done
[ -L "$dest/usr/local/bin/zentavo-desktop" ] || fail "no launcher"
uid="$(id -u nobody)"
grep -q "\"uid\":$uid" "$dest/var/lib/zentavo-guard/state.json" || fail "nobody is not enrolled"
grep -q '/usr/local/lib/zentavo/zentavo-desktop' "$dest/etc/zentavo-guard/settings.json" \
  || fail "the guard does not name the installed program"
[ "$(stat -c %a "$dest/var/lib/zentavo-guard")" = 700 ] || fail "the state folder is open to others"

before="$(cd "$dest" && find . -type f -exec sha256sum {} + | sort)"
run nobody
after="$(cd "$dest" && find . -type f -exec sha256sum {} + | sort)"
[ "$before" = "$after" ] || fail "a second run changed what was installed"

if run root 2> /dev/null; then fail "root was enrolled"; fi

run --remove
left="$(cd "$dest" && find . -type f)"
[ -z "$left" ] || fail "left behind: $left"
echo "ok"
