#!/usr/bin/env bash
# Installs the web guard on this PC and enrols the children's Linux accounts, as root:
#   scripts/install-guard.sh <account>...     install (again) and enrol the accounts
#   scripts/install-guard.sh --remove         undo all of it
# It builds the programs in build/ when they are missing, installs the guard, the desktop
# program it starts in the children's sessions, the service unit, the bus policy and the
# polkit action, installs dnsmasq-base and nftables when missing, creates the program's system
# account "zentavo" with its folders (/var/lib/zentavo, closed to others; /etc/zentavo, root's),
# moves an enrolled child's existing data folder there once, and starts the service (under
# systemd). Running it again changes nothing that is already in place. --remove gives each
# child's data folder back to the child, then removes the account, the folders and the rest.
# ZENTAVO_GUARD_ROOT installs under another root folder (for trying it out: the homes are
# looked for below it too, no account is made and nothing is started), ZENTAVO_GUARD_BUILD takes
# the programs from another build folder than build/.
# The account and folders are made as the Debian package makes them (scripts/zentavo-layout.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/common.sh"
dest="${ZENTAVO_GUARD_ROOT:-}"
# shellcheck disable=SC2034 # read by zentavo-layout.sh
ZENTAVO_LAYOUT_ROOT="$dest"
# shellcheck source=scripts/zentavo-layout.sh
source "$here/zentavo-layout.sh"
libdir="$dest/usr/local/lib/zentavo"
unit="$dest/etc/systemd/system/zentavo-guard.service"
bus_policy="$dest/etc/dbus-1/system.d/com.zentavo.Guard.conf"
polkit_action="$dest/usr/share/polkit-1/actions/com.zentavo.guard.policy"
settings="$dest/etc/zentavo-guard/settings.json"
state="$dest/var/lib/zentavo-guard"
launcher="$dest/usr/local/bin/zentavo-desktop"
program_user="$zentavo_program_user"
systemd_running() { [ -z "$dest" ] && [ -d /run/systemd/system ]; }

if [ "$(id -u)" -ne 0 ] && [ -z "$dest" ]; then
  echo "Run it as root (sudo $0 ...)" >&2
  exit 1
fi

if [ "${1:-}" = "--remove" ]; then
  if systemd_running; then
    systemctl disable --now zentavo-guard.service 2> /dev/null || true
  fi
  if [ -z "$dest" ] && command -v nft > /dev/null; then
    nft delete table inet zentavo_guard 2> /dev/null || true
  fi
  # Each child's data folder back in the child's home (nothing of the family is lost), then
  # the program's account and folders.
  zentavo_layout_remove
  rm -rf "$libdir" "$state" "$(dirname "$settings")"
  rm -f "$unit" "$bus_policy" "$polkit_action" "$launcher"
  if systemd_running; then
    systemctl daemon-reload
    systemctl reload dbus 2> /dev/null || true
  fi
  echo "The web guard is removed."
  exit 0
fi

if [ $# -eq 0 ]; then
  echo "usage: $0 <child account>... | --remove" >&2
  exit 2
fi
uids=()
for account in "$@"; do
  uid="$(id -u "$account" 2> /dev/null)" || { echo "No account named $account" >&2; exit 1; }
  if [ "$uid" -eq 0 ]; then
    echo "$account is root: the guard enrols children's accounts only" >&2
    exit 1
  fi
  uids+=("$uid")
done

if [ -z "$dest" ]; then
  ZENTAVO_PACKAGE_LIST=<(printf 'dnsmasq-base\nnftables\n') "$here/install-deps.sh"
fi
build="${ZENTAVO_GUARD_BUILD:-$root/build}"
if [ ! -x "$build/zentavo-guard" ] || [ ! -x "$build/src/app/zentavo-desktop" ]; then
  configure build RelWithDebInfo -DZENTAVO_TESTS=OFF -DZENTAVO_BENCHMARKS=OFF
  cmake --build "$root/build" --target zentavo-guard zentavo-desktop -j"$jobs"
  build="$root/build"
fi

install -d -m 0755 "$libdir" "$(dirname "$launcher")" "$(dirname "$settings")" "$(dirname "$unit")" \
  "$(dirname "$bus_policy")" "$(dirname "$polkit_action")"
install -m 0755 "$build/zentavo-guard" "$libdir/zentavo-guard"
# The desktop program with the modules it loads from beside itself.
install -m 0755 "$build/src/app/zentavo-desktop" "$libdir/zentavo-desktop"
for module in "$build"/src/app/*.so; do
  [ -e "$module" ] && install -m 0644 "$module" "$libdir/"
done
ln -sfn /usr/local/lib/zentavo/zentavo-desktop "$launcher"
sed "s|@ZENTAVO_PROGRAM_DIR@|/usr/local/lib/zentavo|g" "$root/guard/system/zentavo-guard.service" > "$unit"
chmod 0644 "$unit"
install -m 0644 "$root/guard/system/com.zentavo.Guard.conf" "$bus_policy"
install -m 0644 "$root/guard/system/com.zentavo.guard.policy" "$polkit_action"
# The guard's own settings are the administrator's once written (a parent's "endPrograms", say).
if [ ! -e "$settings" ]; then
  printf '{"program": "/usr/local/lib/zentavo/zentavo-desktop", "programUser": "%s", "resolverUser": "nobody", "resolverGroup": "nogroup"}\n' \
    "$program_user" > "$settings"
fi
chmod 0644 "$settings"

# The program's system account and its folders.
zentavo_layout_install

for uid in "${uids[@]}"; do
  "$libdir/zentavo-guard" --state "$state" --enroll "$uid"
  zentavo_layout_take_data "$uid"
done
chmod 0700 "$state"

if systemd_running; then
  systemctl daemon-reload
  systemctl reload dbus 2> /dev/null || true
  systemctl enable zentavo-guard.service
  systemctl restart zentavo-guard.service
  echo "The web guard runs and enforces for: $*"
elif [ -z "$dest" ]; then
  echo "Installed; no systemd runs here: start /usr/local/lib/zentavo/zentavo-guard as root yourself."
fi
echo "The guard starts the program in the enrolled children's sessions as the account $program_user."
