#!/usr/bin/env bash
# The backend's --serve: refuses what it cannot serve with a message and serves nothing; else
# answers over TLS on the address given, for the certificate's names only, and never in plain
# HTTP.
#   test_serve_options.sh <zentavo-backend>
set -u
backend="$1"
for tool in openssl curl; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
folder="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$folder"' EXIT
export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
failed=0

make_certificate() { # <name> <cert> <key> <subjectAltName>
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj "/CN=$1" \
    -addext "subjectAltName=$4" -keyout "$3" -out "$2" 2>/dev/null
}
make_certificate localhost "$folder/server.crt" "$folder/server.key" "DNS:localhost,IP:127.0.0.1"
make_certificate other "$folder/other.crt" "$folder/other.key" "DNS:other"
echo "not a certificate" >"$folder/junk.pem"

refuses() { # <what> <expected words> <arguments...>
  local what="$1" words="$2"
  shift 2
  local message code
  message="$(timeout 10 "$backend" --data "$folder/refused" "$@" 2>&1 >/dev/null)"
  code=$?
  if [ "$code" -ne 1 ] || ! grep -qi -- "$words" <<<"$message"; then
    echo "FAIL: $what: exit $code, said: $message"
    failed=1
  fi
}

ok=(--tls-cert "$folder/server.crt" --tls-key "$folder/server.key")
refuses "no --listen" "needs --listen" --serve "${ok[@]}"
refuses "no certificate" "needs --tls-cert" --serve --listen 127.0.0.1:8443 --tls-key "$folder/server.key"
refuses "--listen without --serve" "option of --serve" --listen 127.0.0.1:8443
for listen in 127.0.0.1:0 127.0.0.1:65536 127.0.0.1 :8443 nowhere.example:8443 "::1:8443" 127.0.0.1:x; do
  refuses "--listen '$listen'" "1 to 65535" --serve --listen "$listen" "${ok[@]}"
done
refuses "missing certificate" "cannot be read" --serve --listen 127.0.0.1:8443 \
  --tls-cert "$folder/none.crt" --tls-key "$folder/server.key"
refuses "certificate not PEM" "no certificate" --serve --listen 127.0.0.1:8443 \
  --tls-cert "$folder/junk.pem" --tls-key "$folder/server.key"
refuses "key not PEM" "no unencrypted" --serve --listen 127.0.0.1:8443 \
  --tls-cert "$folder/server.crt" --tls-key "$folder/junk.pem"
refuses "another certificate's key" "not the certificate's" --serve --listen 127.0.0.1:8443 \
  --tls-cert "$folder/server.crt" --tls-key "$folder/other.key"
refuses "public address over http" "https address" --serve --listen 127.0.0.1:8443 "${ok[@]}" \
  --public-url http://localhost:8443
if [ -e "$folder/refused" ]; then
  echo "FAIL: a refused start made the backend's folder"
  failed=1
fi

# A free port: the kernel's choice for a socket bound to port 0, then given back.
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
"$backend" --serve --listen "127.0.0.1:$port" "${ok[@]}" --data "$folder/served" >"$folder/out" 2>"$folder/err" &
pid=$!
for _ in $(seq 100); do
  grep -q "Serving the family" "$folder/out" && break
  sleep 0.1
done
if ! grep -q "Serving the family on https://localhost:$port" "$folder/out"; then
  echo "FAIL: not serving: $(cat "$folder/out" "$folder/err")"
  exit 1
fi
# The programs read their texts from the server's storage: it publishes them at its start.
if [ -z "$(find "$folder/served/storage" -name 'manifest.json.o' 2>/dev/null)" ]; then
  echo "FAIL: the server published no texts in its storage"
  failed=1
fi
status() { curl -s -o /dev/null -w '%{http_code}' --max-time 10 "$@"; }
keys="$(curl -s --max-time 10 --cacert "$folder/server.crt" "https://localhost:$port/auth/keys")"
if ! grep -q '"alg":"ES256"' <<<"$keys"; then
  echo "FAIL: the key set over TLS: $keys"
  failed=1
fi
signed_up="$(curl -s --max-time 10 --cacert "$folder/server.crt" -H 'Content-Type: application/json' \
  -d '{"email":"parent@example.com","password":"pw-123456"}' "https://localhost:$port/auth/signUp")"
if ! grep -q '"idToken"' <<<"$signed_up"; then
  echo "FAIL: sign-up over TLS: $signed_up"
  failed=1
fi
got="$(status --cacert "$folder/server.crt" --resolve "evil.example:$port:127.0.0.1" -k \
  "https://evil.example:$port/auth/keys")"
[ "$got" = 421 ] || { echo "FAIL: another Host answered $got"; failed=1; }
got="$(status "http://127.0.0.1:$port/auth/keys")"
[ "$got" = 000 ] || { echo "FAIL: plain HTTP on the TLS port answered $got"; failed=1; }
got="$(status "https://localhost:$port/auth/keys")"
[ "$got" = 000 ] || { echo "FAIL: a client that does not trust the certificate got $got"; failed=1; }
exit "$failed"
