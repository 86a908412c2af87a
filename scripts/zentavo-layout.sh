# shellcheck shell=sh disable=SC3043
# The family PC's layout, sourced by scripts/install-guard.sh and by the Debian package's
# maintainer scripts (installed as /usr/lib/zentavo/zentavo-layout.sh): the program's system
# account "zentavo", its data folder /var/lib/zentavo (its own, closed to everyone else, one
# folder per enrolled child), its settings folder /etc/zentavo (root's; the build settings
# readable by the program's account only) and the browsers' policy folders; an enrolled child's
# data folder moved there once, and given back.
# ZENTAVO_LAYOUT_ROOT names another root folder (a trial: no account is made, nothing chowned).
zentavo_layout_root="${ZENTAVO_LAYOUT_ROOT:-}"
zentavo_program_user=zentavo
zentavo_program_home="$zentavo_layout_root/var/lib/zentavo"
zentavo_program_settings="$zentavo_layout_root/etc/zentavo"
# The program's data folder in a person's own account (the program run by that person).
zentavo_own_data=".local/share/com.zentavo/zentavo"
zentavo_browsers="chromium chromium-browser opt/chrome brave opt/edge opt/vivaldi"

# Whether files can be given to the program's account here (not into a trial root).
zentavo_own_account() {
  [ -z "$zentavo_layout_root" ] && [ "$(id -u)" -eq 0 ] && id -u "$zentavo_program_user" > /dev/null 2>&1
}
zentavo_home_of() { # <uid>: the account's home folder, below the trial root when there is one
  local home
  home="$(getent passwd "$1" | cut -d: -f6)"
  [ -n "$home" ] && [ "$home" != / ] && echo "$zentavo_layout_root$home"
}
# A copy of a data folder keeps files and folders only: a link or a device the account placed
# there would lead the program outside its own folder.
zentavo_drop_links() { find "$1" \( -type l -o -type p -o -type s -o -type b -o -type c \) -delete; }

# The account and the folders; running it again changes nothing that is in place.
zentavo_layout_install() {
  if [ -z "$zentavo_layout_root" ] && ! id -u "$zentavo_program_user" > /dev/null 2>&1; then
    useradd --system --user-group --home-dir /var/lib/zentavo --no-create-home \
      --shell /usr/sbin/nologin --comment "Zentavo desktop program" "$zentavo_program_user"
  fi
  install -d -m 0700 "$zentavo_program_home" "$zentavo_program_home/accounts"
  install -d -m 0755 "$zentavo_program_settings"
  [ -e "$zentavo_program_settings/host-settings.json" ] \
    || printf '{}\n' > "$zentavo_program_settings/host-settings.json"
  chmod 0644 "$zentavo_program_settings/host-settings.json"
  if [ -e "$zentavo_program_settings/build-settings.json" ]; then
    chmod 0640 "$zentavo_program_settings/build-settings.json"
    if zentavo_own_account; then chown "root:$zentavo_program_user" "$zentavo_program_settings/build-settings.json"; fi
  fi
  if zentavo_own_account; then
    chown "$zentavo_program_user:$zentavo_program_user" "$zentavo_program_home" "$zentavo_program_home/accounts"
  fi
  # Browsers look for their policy folders; the guard writes into them.
  local browser
  for browser in $zentavo_browsers; do
    install -d -m 0755 "$zentavo_layout_root/etc/$browser/policies/managed"
  done
  install -d -m 0755 "$zentavo_layout_root/etc/firefox/policies"
}

# The child's own data folder (the program run in the child's account until now) moves to the
# program's account once: the family's sign-in, store and settings go on from there, and nothing
# of them stays where the child can read it.
zentavo_layout_take_data() { # <uid>
  local uid="$1" data home old
  data="$zentavo_program_home/accounts/$uid/data"
  home="$(zentavo_home_of "$uid" || true)"
  old="${home:+$home/$zentavo_own_data}"
  if [ -n "$old" ] && [ -d "$old" ] && [ ! -L "$old" ] && [ ! -e "$data" ]; then
    install -d -m 0700 "$zentavo_program_home/accounts/$uid"
    rm -rf "$data.moving"
    cp -a "$old" "$data.moving"
    zentavo_drop_links "$data.moving"
    chmod -R go-rwx "$data.moving"
    if zentavo_own_account; then
      chown -R "$zentavo_program_user:$zentavo_program_user" "$zentavo_program_home/accounts/$uid"
    fi
    mv "$data.moving" "$data"
    rm -rf "$old"
    echo "The data folder of account $uid moved to $data"
  elif [ -n "$old" ] && [ -e "$old" ] && [ -e "$data" ]; then
    echo "Account $uid has a data folder in its home again; the program's stays in $data" >&2
  fi
}

# Each child's data folder back in the child's home (nothing of the family is lost).
zentavo_layout_give_back_data() {
  local data uid home group
  for data in "$zentavo_program_home"/accounts/*/data; do
    [ -d "$data" ] || continue
    uid="$(basename "$(dirname "$data")")"
    home="$(zentavo_home_of "$uid" || true)"
    if [ -z "$home" ] || [ ! -d "$home" ] || [ -e "$home/$zentavo_own_data" ]; then
      echo "The data folder of account $uid stays in $data (its home has one, or it has no home)" >&2
      continue
    fi
    mkdir -p "$(dirname "$home/$zentavo_own_data")"
    mv "$data" "$home/$zentavo_own_data"
    if [ -z "$zentavo_layout_root" ]; then
      group="$(getent passwd "$uid" | cut -d: -f4)"
      chown -R "$uid:$group" "$home/.local"
    fi
    echo "The data folder of account $uid is back in its home"
  done
}

# The account, the folders (those of data folders that could not go back are kept) and the
# browsers' policy files of the guard's.
zentavo_layout_remove() {
  zentavo_layout_give_back_data
  if ls "$zentavo_program_home"/accounts/*/data > /dev/null 2>&1; then
    echo "Kept $zentavo_program_home for the data folders left there" >&2
  else
    rm -rf "$zentavo_program_home"
  fi
  # The machine's settings.json stays (the desktop program's configuration file).
  rm -f "$zentavo_program_settings/host-settings.json" "$zentavo_program_settings/build-settings.json"
  rmdir --ignore-fail-on-non-empty "$zentavo_program_settings" 2> /dev/null || true
  if [ -z "$zentavo_layout_root" ] && id -u "$zentavo_program_user" > /dev/null 2>&1; then
    userdel "$zentavo_program_user" 2> /dev/null || true
  fi
  local browser firefox
  for browser in $zentavo_browsers; do
    rm -f "$zentavo_layout_root/etc/$browser/policies/managed/zentavo-guard.json"
    zentavo_remove_empty_folders "$zentavo_layout_root/etc/$browser/policies/managed"
  done
  # Firefox's policy file only when it is the guard's own.
  firefox="$zentavo_layout_root/etc/firefox/policies/policies.json"
  if [ -f "$firefox" ] && grep -q '"DNSOverHTTPS": {"Enabled": false, "Locked": true}' "$firefox" \
    && [ "$(wc -l < "$firefox")" -le 1 ]; then
    rm -f "$firefox"
  fi
  zentavo_remove_empty_folders "$zentavo_layout_root/etc/firefox/policies"
}

# The folder and its parents below /etc while they are empty and no package owns them (the
# browsers' policy folders the layout made).
zentavo_remove_empty_folders() { # <folder>
  local folder="$1"
  while [ "$folder" != "$zentavo_layout_root/etc" ] && [ "$folder" != "$zentavo_layout_root/etc/opt" ] \
    && [ -d "$folder" ]; do
    if dpkg-query -S "${folder#"$zentavo_layout_root"}" > /dev/null 2>&1; then
      return 0
    fi
    rmdir "$folder" 2> /dev/null || return 0
    folder="$(dirname "$folder")"
  done
}
