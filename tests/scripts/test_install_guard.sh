#!/usr/bin/env bash
# Runs the guard's installer into a folder of its own (ZENTAVO_GUARD_ROOT) with the programs
# of a build tree: twice (nothing changes the second time), then --remove. The child's data
# folder of the program run in its own account moves to the program's system account's folder
# once, and --remove gives it back.
#   test_install_guard.sh <install-guard.sh> <build folder>
set -euo pipefail
script="$1"
build="$2"
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
run() { ZENTAVO_GUARD_ROOT="$dest" ZENTAVO_GUARD_BUILD="$build" bash "$script" "$@" > /dev/null; }
fail() { echo "FAIL: $*"; exit 1; }

# The child's program ran in the child's account until now: its data folder (the family's
# sign-in and store) is in the child's home, below the trial root.
child_home="$dest$(getent passwd nobody | cut -d: -f6)"
own_data="$child_home/.local/share/com.zentavo/zentavo"
mkdir -p "$own_data/backend"
echo "the family's store" > "$own_data/backend/store.json"
ln -s /etc "$own_data/backend/elsewhere"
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
grep -q '"programUser": "zentavo"' "$dest/etc/zentavo-guard/settings.json" \
  || fail "the guard does not run the program as its own account"
[ "$(stat -c %a "$dest/var/lib/zentavo")" = 700 ] || fail "the program's folder is open to others"
[ -d "$dest/etc/zentavo" ] || fail "no settings folder of the program"
data="$dest/var/lib/zentavo/accounts/$uid/data"
[ "$(cat "$data/backend/store.json" 2> /dev/null)" = "the family's store" ] \
  || fail "the child's data folder did not move to the program's folder"
[ ! -e "$own_data" ] || fail "the child's data folder stayed in its home"
[ ! -L "$data/backend/elsewhere" ] || fail "a link of the child's was moved with the data"
[ -z "$(find "$data" ! -type d -perm /077)" ] || fail "the moved data is open to others"

before="$(cd "$dest" && find . -type f -exec sha256sum {} + | sort)"
run nobody
after="$(cd "$dest" && find . -type f -exec sha256sum {} + | sort)"
[ "$before" = "$after" ] || fail "a second run changed what was installed"

if run root 2> /dev/null; then fail "root was enrolled"; fi

grep -q '^ExecStart=/usr/local/lib/zentavo/zentavo-guard$' "$dest/etc/systemd/system/zentavo-guard.service" \
  || fail "the unit does not start the installed guard"
# The guard's settings are the administrator's once written: a parent's change stays.
sed -i 's/}$/, "endPrograms": false}/' "$dest/etc/zentavo-guard/settings.json"
run nobody
grep -q '"endPrograms": false' "$dest/etc/zentavo-guard/settings.json" || fail "a run rewrote the guard's settings"

# A data folder in the child's home again (the child ran a copy of its own) does not replace
# the family's.
mkdir -p "$own_data"
echo "the child's own" > "$own_data/store.json"
run nobody 2> /dev/null
[ "$(cat "$data/backend/store.json")" = "the family's store" ] || fail "a second run replaced the family's data"
rm -rf "$own_data"

run --remove
[ "$(cat "$own_data/backend/store.json" 2> /dev/null)" = "the family's store" ] \
  || fail "--remove did not give the data folder back to the child"
left="$(cd "$dest" && find . -type f ! -path "./${child_home#"$dest/"}/*")"
[ -z "$left" ] || fail "left behind: $left"
echo "ok"
