#!/usr/bin/env bash
# The backend's --port and the guard's --base-port refuse what is no port (0, past 65535, not
# a number) with a message, rather than serving on another port.
#   test_port_options.sh <zentavo-backend> <zentavo-guard>
set -u
backend="$1"
guard="$2"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
failed=0

refuses() { # <what> <command...>
  local what="$1"
  shift
  local message code
  message="$(timeout 10 "$@" 2>&1 >/dev/null)"
  code=$?
  if [ "$code" -ne 1 ] || ! grep -q '1 to 65535' <<<"$message"; then
    echo "FAIL: $what: exit $code, said: $message"
    failed=1
  fi
}

for port in 0 65536 70000 -1 abc ""; do
  refuses "backend --port '$port'" "$backend" --data "$folder/backend" --port "$port"
  refuses "guard --base-port '$port'" "$guard" --settings "$folder/none.json" --state "$folder/state" \
    --runtime "$folder/run" --base-port "$port"
done
# Nothing was started on the way.
if [ -e "$folder/state" ] || [ -e "$folder/run" ]; then
  echo "FAIL: the guard made its folders before refusing"
  failed=1
fi
exit "$failed"
