#!/usr/bin/env bash
# Runs the dependency installer against stub dpkg-query and apt-get on PATH.
set -euo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
printf 'alpha\nbeta # a comment\n\ngamma\n' > "$work/packages.txt"

cat > "$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
pkg="${@: -1}"
if grep -qx "$pkg" "$STUB_INSTALLED"; then printf installed; else printf not-installed; exit 1; fi
STUB
cat > "$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >> "$STUB_CALLS"
STUB
printf '#!/usr/bin/env bash\nexec "$@"\n' > "$work/bin/sudo"
chmod +x "$work/bin/"*

run() {
  : > "$work/calls"
  PATH="$work/bin:$PATH" STUB_INSTALLED="$work/installed" STUB_CALLS="$work/calls" \
    ZENTAVO_PACKAGE_LIST="$work/packages.txt" bash "$script" > /dev/null
}

printf 'alpha\nbeta\ngamma\n' > "$work/installed"
run
if [ -s "$work/calls" ]; then echo "FAIL: apt-get called with everything installed"; cat "$work/calls"; exit 1; fi

printf 'alpha\ngamma\n' > "$work/installed"
run
expected=$'update\ninstall -y --no-install-recommends beta'
if [ "$(cat "$work/calls")" != "$expected" ]; then
  echo "FAIL: expected one update and an install of beta, got:"; cat "$work/calls"; exit 1
fi
echo "install-deps: ok"
