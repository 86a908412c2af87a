#!/usr/bin/env bash
# Builds the Debian packages (zentavo, zentavo-guard, zentavo-backend) with dpkg-buildpackage
# into build-deb/:
#   scripts/package.sh            build them (a release tree of their own) and run lintian
#                                 (no errors)
#   scripts/package.sh --check    and then try them on this machine, as root: install,
#                                 what they installed, the programs' --version, an upgrade, a
#                                 purge that leaves no account or folder behind. It installs for
#                                 real: run it on a machine that may change (CI's container).
# ZENTAVO_PREBUILT=<build folder> packages a tree that is already built instead (CI packages
# its test tree, whose programs load the project's libraries from beside themselves). Its
# desktop package, 700 MB of sanitizer-built libraries, takes lintian minutes and is not what a
# family installs: lintian checks the guard's and the backend's packages of such a tree.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
out="${ZENTAVO_DEB_OUT:-$root/build-deb}"
check=false
[ "${1:-}" = "--check" ] && check=true

build_options="parallel=${ZENTAVO_JOBS:-$jobs} nocheck${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}"
if [ -n "${ZENTAVO_PREBUILT:-}" ]; then
  ZENTAVO_PREBUILT="$(cd "$ZENTAVO_PREBUILT" && pwd)"
  export ZENTAVO_PREBUILT
  # A test tree's programs are not what a family runs: no stripping, no compression, no
# library dependencies worked out (the build machine has them).
  build_options="$build_options nostrip"
  export ZENTAVO_DEB_FAST=1
fi
rm -rf "$out"
mkdir -p "$out"
(cd "$root" && DEB_BUILD_OPTIONS="$build_options" dpkg-buildpackage -b -uc -us --no-sign)
mv "$root"/../zentavo*_"$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"_* "$out/"
ls -l "$out"

# lintian: no errors (its warnings and notes are shown).
lint=("$out"/zentavo_*.deb "$out"/zentavo-guard_*.deb "$out"/zentavo-backend_*.deb)
lint_options=(--fail-on error)
if [ -n "${ZENTAVO_PREBUILT:-}" ]; then
  lint=("$out"/zentavo-guard_*.deb "$out"/zentavo-backend_*.deb)
  # What that shortcut leaves out on purpose (stripping, compression, library dependencies).
  lint_options+=(--suppress-tags unstripped-binary-or-object,missing-dependency-on-libc,uses-no-compression-for-control-tarball,uses-no-compression-for-data-tarball,undeclared-elf-prerequisites)
fi
lintian "${lint_options[@]}" "${lint[@]}"
$check || exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "--check installs the packages: run it as root" >&2
  exit 1
fi
fail() { echo "FAIL: $*" >&2; exit 1; }
debs=("$out"/zentavo_*.deb "$out"/zentavo-guard_*.deb "$out"/zentavo-backend_*.deb)
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${debs[@]}"
for file in /usr/bin/zentavo-desktop /usr/bin/zentavo-web /usr/bin/zentavo-backend \
  /usr/lib/zentavo/zentavo-guard /lib/systemd/system/zentavo-guard.service \
  /usr/share/dbus-1/system.d/com.zentavo.Guard.conf /usr/share/polkit-1/actions/com.zentavo.guard.policy \
  /usr/share/applications/com.zentavo.Zentavo.desktop /usr/share/icons/hicolor/scalable/apps/com.zentavo.Zentavo.svg \
  /usr/share/metainfo/com.zentavo.Zentavo.metainfo.xml /etc/zentavo/settings.json /etc/zentavo-guard/settings.json \
  /usr/share/man/man8/zentavo-guard.8.gz; do
  [ -e "$file" ] || fail "$file is not installed"
done
desktop-file-validate /usr/share/applications/com.zentavo.*.desktop
id -u zentavo > /dev/null || fail "no system account zentavo"
[ "$(stat -c '%a %U' /var/lib/zentavo)" = "700 zentavo" ] || fail "/var/lib/zentavo is not the account's own"
grep -q '"/usr/lib/zentavo/zentavo-desktop"' /etc/zentavo-guard/settings.json || fail "the guard names another program"
grep -q '^ExecStart=/usr/lib/zentavo/zentavo-guard$' /lib/systemd/system/zentavo-guard.service \
  || fail "the unit starts another guard"
for program in zentavo-desktop zentavo-web zentavo-backend; do
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$program" --version | grep -q "$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)" \
    || fail "$program --version"
done
ASAN_OPTIONS=detect_leaks=0 /usr/lib/zentavo/zentavo-guard --version > /dev/null || fail "zentavo-guard --version"

# An upgrade (the guard's package, whose scripts make the layout, over itself) keeps the
# family's data and the administrator's settings.
mkdir -p /var/lib/zentavo/accounts/4242/data
echo kept > /var/lib/zentavo/accounts/4242/data/store.sqlite
echo '{"mapTileSource": "google"}' > /etc/zentavo/settings.json
dpkg -i --force-confold "$out"/zentavo-guard_*.deb
grep -q google /etc/zentavo/settings.json || fail "an upgrade replaced the machine's settings"
[ "$(cat /var/lib/zentavo/accounts/4242/data/store.sqlite)" = kept ] || fail "an upgrade lost the data"
rm -rf /var/lib/zentavo/accounts/4242

DEBIAN_FRONTEND=noninteractive apt-get purge -y zentavo zentavo-guard zentavo-backend
! id -u zentavo > /dev/null 2>&1 || fail "the account zentavo is left"
for left in /var/lib/zentavo /var/lib/zentavo-guard /etc/zentavo /etc/zentavo-guard /usr/lib/zentavo; do
  [ ! -e "$left" ] || fail "$left is left after the purge"
done
echo "The packages install, upgrade and purge cleanly."
