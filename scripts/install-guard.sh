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
program_user=zentavo
program_home="$dest/var/lib/zentavo"
program_settings="$dest/etc/zentavo"
# The program's data folder in a person's own account (the program run by that person).
own_data=".local/share/com.zentavo/zentavo"
systemd_running() { [ -z "$dest" ] && [ -d /run/systemd/system ]; }
# Whether files can be given to the program's account here (not into a trial root).
own_account() { [ -z "$dest" ] && [ "$(id -u)" -eq 0 ] && id -u "$program_user" > /dev/null 2>&1; }
home_of() { # <uid>: the account's home folder, below the trial root when there is one
  local home
  home="$(getent passwd "$1" | cut -d: -f6)"
  [ -n "$home" ] && [ "$home" != / ] && echo "$dest$home"
}
# A copy of a data folder keeps files and folders only: a link or a device the account placed
# there would lead the program outside its own folder.
drop_links() { find "$1" \( -type l -o -type p -o -type s -o -type b -o -type c \) -delete; }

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
  for data in "$program_home"/accounts/*/data; do
    [ -d "$data" ] || continue
    uid="$(basename "$(dirname "$data")")"
    home="$(home_of "$uid" || true)"
    if [ -z "$home" ] || [ ! -d "$home" ] || [ -e "$home/$own_data" ]; then
      echo "The data folder of account $uid stays in $data (its home has one, or it has no home)" >&2
      continue
    fi
    mkdir -p "$(dirname "$home/$own_data")"
    mv "$data" "$home/$own_data"
    if [ -z "$dest" ]; then
      group="$(getent passwd "$uid" | cut -d: -f4)"
      chown -R "$uid:$group" "$home/.local"
    fi
    echo "The data folder of account $uid is back in its home"
  done
  if ls "$program_home"/accounts/*/data > /dev/null 2>&1; then
    echo "Kept $program_home for the data folders left there" >&2
  else
    rm -rf "$program_home"
  fi
  rm -rf "$program_settings"
  if [ -z "$dest" ] && id -u "$program_user" > /dev/null 2>&1; then
    userdel "$program_user" 2> /dev/null || true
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
printf '{"program": "/usr/local/lib/zentavo/zentavo-desktop", "programUser": "%s", "resolverUser": "nobody", "resolverGroup": "nogroup"}\n' \
  "$program_user" > "$settings"
chmod 0644 "$settings"

# The program's system account and its folders: its data (each child's program a folder of
# its own) closed to everyone else; its settings root's, the build settings readable by the
# program's account only.
if [ -z "$dest" ] && ! id -u "$program_user" > /dev/null 2>&1; then
  useradd --system --user-group --home-dir /var/lib/zentavo --no-create-home \
    --shell /usr/sbin/nologin --comment "Zentavo desktop program" "$program_user"
fi
install -d -m 0700 "$program_home" "$program_home/accounts"
install -d -m 0755 "$program_settings"
[ -e "$program_settings/host-settings.json" ] || printf '{}\n' > "$program_settings/host-settings.json"
chmod 0644 "$program_settings/host-settings.json"
if [ -e "$program_settings/build-settings.json" ]; then
  chmod 0640 "$program_settings/build-settings.json"
  own_account && chown "root:$program_user" "$program_settings/build-settings.json"
fi
if own_account; then
  chown "$program_user:$program_user" "$program_home" "$program_home/accounts"
fi
# Browsers look for their policy folders; the service writes into them.
for browser in chromium chromium-browser opt/chrome brave opt/edge opt/vivaldi; do
  install -d -m 0755 "$dest/etc/$browser/policies/managed"
done
install -d -m 0755 "$dest/etc/firefox/policies"

for uid in "${uids[@]}"; do
  "$libdir/zentavo-guard" --state "$state" --enroll "$uid"
  # The child's own data folder (the program run in the child's account until now) moves to
  # the program's account once: the family's sign-in, store and settings go on from there, and
  # nothing of them stays where the child can read it.
  data="$program_home/accounts/$uid/data"
  home="$(home_of "$uid" || true)"
  old="${home:+$home/$own_data}"
  if [ -n "$old" ] && [ -d "$old" ] && [ ! -L "$old" ] && [ ! -e "$data" ]; then
    install -d -m 0700 "$program_home/accounts/$uid"
    rm -rf "$data.moving"
    cp -a "$old" "$data.moving"
    drop_links "$data.moving"
    chmod -R go-rwx "$data.moving"
    if own_account; then
      chown -R "$program_user:$program_user" "$program_home/accounts/$uid"
    fi
    mv "$data.moving" "$data"
    rm -rf "$old"
    echo "The data folder of account $uid moved to $data"
  elif [ -n "$old" ] && [ -e "$old" ] && [ -e "$data" ]; then
    echo "Account $uid has a data folder in its home again; the program's stays in $data" >&2
  fi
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
