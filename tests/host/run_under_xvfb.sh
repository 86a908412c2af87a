#!/bin/bash
# Runs a command under an X display of its own (Xvfb, 1280x800), for the tests of the lock's hold
# on the display. Where Xvfb is not installed the tests are skipped (exit 77).
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed: the tests under an X display are skipped"
  exit 77
fi
folder=$(mktemp -d)
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$folder"' EXIT
# The server picks a free display and writes its number once it takes connections.
Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp 5>"$folder/display" >"$folder/log" 2>&1 &
server=$!
for _ in $(seq 1 200); do
  [ -s "$folder/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$folder/display" ]; then
  echo "Xvfb did not start:"
  cat "$folder/log"
  exit 1
fi
DISPLAY=":$(tr -d '[:space:]' <"$folder/display")" "$@"
