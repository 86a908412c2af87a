#!/usr/bin/env bash
# Installs the web guard on this PC and enrols the children's Linux accounts, as root:
#   scripts/install-guard.sh <account>...     install (again) and enrol the accounts
#   scripts/install-guard.sh --remove         undo all of it
# It builds the programs in build/ when they are missing, installs the guard, the desktop
# program the guard trusts, the service unit, the bus policy and the polkit action, installs
# dnsmasq-base and nftables when missing, and starts the service (under systemd). Running it
# again changes nothing that is already in place. ZENTAVO_GUARD_ROOT installs under another
# root folder (for trying it out; nothing is started then), ZENTAVO_GUARD_BUILD takes the
# programs from another build folder than build/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/common.sh"
dest="${ZENTAVO_GUARD_ROOT:-}"
libdir="$dest/usr/local/lib/zentavo"
unit="$dest/etc/systemd/system/zentavo-guard.service"
bus_policy="$dest/etc/dbus-1/system.d/com.zentavo.Guard.conf"
polkit_action="$dest/usr/share/polkit-1/actions/com.zentavo.guard.policy"
settings="$dest/etc/zentavo-guard/settings.json"
state="$dest/var/lib/zentavo-guard"
launcher="$dest/usr/local/bin/zentavo-desktop"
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
  for browser in chromium chromium-browser opt/chrome brave opt/edge opt/vivaldi; do
    rm -f "$dest/etc/$browser/policies/managed/zentavo-guard.json"
  done
  # Firefox's policy file only when it is the guard's own.
  firefox="$dest/etc/firefox/policies/policies.json"
  if [ -f "$firefox" ] && grep -q '"DNSOverHTTPS": {"Enabled": false, "Locked": true}' "$firefox" \
    && [ "$(wc -l < "$firefox")" -le 1 ]; then
    rm -f "$firefox"
  fi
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
install -m 0644 "$root/guard/system/zentavo-guard.service" "$unit"
install -m 0644 "$root/guard/system/com.zentavo.Guard.conf" "$bus_policy"
install -m 0644 "$root/guard/system/com.zentavo.guard.policy" "$polkit_action"
printf '{"programs": ["/usr/local/lib/zentavo/zentavo-desktop"], "resolverUser": "nobody", "resolverGroup": "nogroup"}\n' \
  > "$settings"
chmod 0644 "$settings"
# Browsers look for their policy folders; the service writes into them.
for browser in chromium chromium-browser opt/chrome brave opt/edge opt/vivaldi; do
  install -d -m 0755 "$dest/etc/$browser/policies/managed"
done
install -d -m 0755 "$dest/etc/firefox/policies"

for uid in "${uids[@]}"; do
  "$libdir/zentavo-guard" --state "$state" --enroll "$uid"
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
echo "Children start the program as /usr/local/bin/zentavo-desktop (the guard answers that program only)."
