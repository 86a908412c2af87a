#!/usr/bin/env bash
# The web guard enforcing for real, end to end: in a network and mount namespace of its own,
# with an upstream resolver and web servers on addresses of a dummy interface, the guard on a
# private bus, and a child account (uid 4242, through setpriv) that sets its rules as its
# program would. Needs root and namespaces; skips (77) with the reason otherwise.
#   test_enforcement_in_namespace.sh <zentavo-guard>
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  guard="$(realpath "$1")"
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: the namespace test needs root (network and mount namespaces, nftables)"
    exit 77
  fi
  if ! unshare -n -m true 2>/dev/null; then
    echo "SKIP: network and mount namespaces are refused here"
    exit 77
  fi
  for tool in dnsmasq nft dbus-daemon setpriv curl gdbus ip; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
  done
  exec unshare -n -m --propagation private bash "$0" --inside "$guard"
fi

guard="$2"
here="$(cd "$(dirname "$0")" && pwd)"
python=/usr/bin/python3
probe="$here/probe.py"
child=4242
work="$(mktemp -d)"
chmod 755 "$work"
# The guard starts its own program again as the child to write the child's web history, so the
# program and the project's libraries it loads must be open to the child wherever the build
# tree lies (a fresh clone's folder may be closed to other users): run a copy from here.
mkdir -m 755 "$work/bin"
cp "$guard" "$work/bin/"
ldd "$guard" | awk '$3 ~ /^\// && $3 !~ /^\/(usr\/)?lib(64)?\// { print $3 }' | xargs -r cp -t "$work/bin"
chmod -R a+rX "$work/bin"
export LD_LIBRARY_PATH="$work/bin${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
guard="$work/bin/$(basename "$guard")"
pids=()
guard_pid=""
cleanup() {
  for pid in "${pids[@]}" $guard_pid; do kill "$pid" 2> /dev/null || true; done
  for file in "$work"/run/resolver-*.pid; do
    [ -f "$file" ] && kill "$(cat "$file")" 2> /dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
check() { # <what> <command...>: the command must succeed
  local what="$1"; shift
  if "$@" > /dev/null 2>&1; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
refuse() { # <what> <command...>: the command must fail
  local what="$1"; shift
  if "$@" > /dev/null 2>&1; then echo "FAIL: $what"; failures=$((failures + 1)); else echo "ok: $what"; fi
}
as_child() { setpriv --reuid="$child" --regid="$child" --clear-groups "$@"; }
wait_until() { # <tries of 50 ms> <command...>
  local tries="$1"; shift
  for _ in $(seq "$tries"); do "$@" > /dev/null 2>&1 && return 0; sleep 0.05; done
  return 1
}

# The network: loopback with four more addresses (no dummy interface needed): the upstream
# resolver (.53) and three web servers (.10 allowed.test, .20 blocked.test, .30 other.test).
# They are not loopback addresses (127/8), which the allow-only mode lets through.
ip link set lo up
for host in 53 10 20 30; do ip addr add "10.9.0.$host/32" dev lo; done
dnsmasq --keep-in-foreground --no-resolv --no-hosts --bind-interfaces --listen-address=10.9.0.53 \
  --port=53 --user=root --pid-file="$work/upstream.pid" \
  --address=/allowed.test/10.9.0.10 --address=/blocked.test/10.9.0.20 --address=/other.test/10.9.0.30 &
pids+=($!)
for host in 10 20 30; do
  "$python" -m http.server --bind "10.9.0.$host" 80 --directory "$work" > /dev/null 2>&1 &
  pids+=($!)
done
"$python" "$probe" serve-tcp 10.9.0.30 853 & pids+=($!)
"$python" "$probe" serve-udp 10.9.0.30 443 & pids+=($!)
echo "nameserver 10.9.0.53" > "$work/resolv.conf"
mount --bind "$work/resolv.conf" /etc/resolv.conf
# The child's account, known by name inside the mount namespace only (the bus wants one), with
# a home of its own (its web history goes there).
home="$work/home"
mkdir -m 700 "$home"
chown "$child:$child" "$home"
cp /etc/passwd "$work/passwd"
cp /etc/group "$work/group"
echo "guardchild:x:$child:$child::$home:/usr/sbin/nologin" >> "$work/passwd"
echo "guardchild:x:$child:" >> "$work/group"
mount --bind "$work/passwd" /etc/passwd
mount --bind "$work/group" /etc/group
wait_until 100 "$python" "$probe" dns 10.9.0.53 53 allowed.test udp
wait_until 100 curl -sf --max-time 1 http://10.9.0.30/

# A private bus that every account may use, and the guard on it with the child enrolled.
cat > "$work/bus.conf" <<CONF
<busconfig><type>custom</type><listen>unix:path=$work/bus</listen><auth>EXTERNAL</auth>
<policy context="default"><allow user="*"/><allow own="*"/><allow send_destination="*" eavesdrop="true"/>
<allow eavesdrop="true"/></policy></busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=1 > "$work/bus.address" &
pids+=($!)
wait_until 100 test -s "$work/bus.address"
address="$(head -1 "$work/bus.address")"
cat > "$work/settings.json" <<JSON
{"programs": ["$(realpath "$(command -v gdbus)")"], "upstreams": ["10.9.0.53"],
 "resolverUser": "nobody", "resolverGroup": "nogroup"}
JSON
"$guard" --state "$work/state" --enroll "$child"
start_guard() {
  "$guard" --bus "$address" --settings "$work/settings.json" --state "$work/state" --runtime "$work/run" \
    --root-only --browser-policy-root= --base-port 5380 &
  guard_pid=$!
  wait_until 200 gdbus call --address "$address" --dest org.freedesktop.DBus --object-path / \
    --method org.freedesktop.DBus.GetNameOwner com.zentavo.Guard
}
start_guard
resolver_up() { "$python" "$probe" dns 127.0.0.1 5380 allowed.test udp; }
not() { ! "$@"; }

rules() { # <mode> <blocked> <allowed>, as the child's program sends them
  as_child gdbus call --address "$address" --dest com.zentavo.Guard --object-path /com/zentavo/Guard \
    --method com.zentavo.Guard1.SetWebRules "{'manageMode': <'$1'>, 'blockedDomains': <@as [$2]>,
      'allowedDomains': <@as [$3]>, 'blockedCategories': <@as []>, 'allowedCategories': <@as []>,
      'accountId': <'family1'>, 'avatarId': <'kid1'>, 'sessionId': <'s1'>}" > /dev/null
}
lookup() { as_child getent ahostsv4 "$1"; }
fetch() { as_child curl -sf --max-time 1 "$@"; }

echo "-- some sites blocked"
rules RESTRICT_SOME_WEBSITES "'blocked.test'" ""
wait_until 100 resolver_up
refuse "a blocked name does not resolve for the child" lookup blocked.test
refuse "nor a subdomain of it" lookup www.blocked.test
refuse "nor asked of the upstream directly over UDP" as_child "$python" "$probe" dns 10.9.0.53 53 blocked.test udp
refuse "nor over TCP" as_child "$python" "$probe" dns 10.9.0.53 53 blocked.test tcp
check "another name resolves" lookup allowed.test
check "and its site opens" fetch http://allowed.test/
check "root is untouched" getent ahostsv4 blocked.test
check "root opens the blocked site" curl -sf --max-time 1 http://blocked.test/
refuse "DNS over TLS (tcp 853) is closed for the child" as_child "$python" "$probe" tcp 10.9.0.30 853
check "but open for root" "$python" "$probe" tcp 10.9.0.30 853
refuse "QUIC (udp 443) is closed for the child" as_child "$python" "$probe" udp 10.9.0.30 443
check "but open for root" "$python" "$probe" udp 10.9.0.30 443
refuse "the browsers' DNS-over-HTTPS canary is no such name" lookup use-application-dns.net
refuse "another account cannot ask the child's resolver" \
  setpriv --reuid=4343 --regid=4343 --clear-groups "$python" "$probe" dns 127.0.0.1 5380 allowed.test udp

echo "-- only some sites allowed"
rules ALLOW_SOME_WEBSITES "" "'allowed.test'"
wait_until 100 resolver_up
check "an allowed name resolves" lookup allowed.test
check "and its site opens by name" fetch http://allowed.test/
check "and by its address, once resolved" fetch http://10.9.0.10/
refuse "another name does not resolve" lookup other.test
refuse "an address outside the allowed set is refused" fetch http://10.9.0.30/
refuse "typing the blocked site's address does not open it" fetch http://10.9.0.20/
check "root still reaches it" curl -sf --max-time 1 http://10.9.0.30/

echo "-- the resolver dies"
# The guard is held while the resolver is down: on a quick machine it started the resolver
# again before the child's lookup ran.
kill -STOP "$guard_pid"
kill "$(cat "$work/run/resolver-$child.pid")"
wait_until 100 not resolver_up
refuse "the child's lookups fail while it is down" lookup allowed.test
kill -CONT "$guard_pid"
check "it is started again" wait_until 100 resolver_up
# The child's path to it (the table's redirect) may be set up a moment after it answers root.
check "and answers the child again" wait_until 100 lookup allowed.test

echo "-- the guard stops in order"
# The child points its data folder's way at a folder of root's: the guard writes the visits
# as the child, so they go nowhere.
mkdir -m 755 "$work/rootonly"
as_child ln -s "$work/rootonly" "$home/.local"
kill -TERM "$guard_pid"
wait "$guard_pid" 2> /dev/null || true
check "a link of the child's does not make the guard write as root" test -z "$(ls -A "$work/rootonly")"
as_child rm "$home/.local"
start_guard
check "started again, it applies the kept rules" wait_until 100 resolver_up

echo "-- the guard restarts"
kill -9 "$guard_pid"
wait "$guard_pid" 2> /dev/null || true
refuse "while the guard is gone its table still redirects: other.test fails" lookup other.test
start_guard
check "a restarted guard applies the kept rules" wait_until 100 resolver_up
check "the allowed name resolves again" wait_until 100 lookup allowed.test
refuse "other names still do not" lookup other.test
# The visits before the stop in order went nowhere (the child's link): this one is the blocked
# site's visit the web history below must hold, whatever the probes under the switches reach.
refuse "nor the blocked one" lookup blocked.test

echo "-- switching modes under probes"
: > "$work/opened"
(
  while [ ! -e "$work/stop" ]; do
    if as_child curl -sf --max-time 1 http://blocked.test/ > /dev/null 2>&1; then echo opened >> "$work/opened"; fi
  done
) &
prober=$!
for _ in 1 2 3; do
  rules RESTRICT_SOME_WEBSITES "'blocked.test'" ""
  wait_until 100 resolver_up
  rules ALLOW_SOME_WEBSITES "" "'allowed.test'"
  wait_until 100 resolver_up
done
touch "$work/stop"
wait "$prober"
check "the blocked site never opened in between" test ! -s "$work/opened"

echo "-- rules cleared"
as_child gdbus call --address "$address" --dest com.zentavo.Guard --object-path /com/zentavo/Guard \
  --method com.zentavo.Guard1.ClearWebRules > /dev/null
wait_until 100 resolver_up
check "every site opens again" fetch http://blocked.test/
refuse "DNS over TLS stays closed while enrolled" as_child "$python" "$probe" tcp 10.9.0.30 853
check "the guard's table is the only one it made" sh -c "nft list tables | grep -qx 'table inet zentavo_guard'"

echo "-- the web history"
kill -TERM "$guard_pid"
wait "$guard_pid" 2> /dev/null || true
guard_pid=""
history="$(ls -d "$home"/.local/share/com.zentavo/zentavo/backend/storage/*/web_history.d/v1.d/family1.d 2> /dev/null || true)"
"$python" "$probe" history "$history" > "$work/visits" 2> /dev/null || true
check "the child's lookups of a blocked site are blocked visits of its session" \
  grep -qx "blocked.test blocked s1 kid1" "$work/visits"
check "and those of an allowed one visits that were not blocked" grep -qx "allowed.test allowed s1 kid1" "$work/visits"
check "written as the child, for the child alone" \
  sh -c "find '$history' -name '*.o' -printf '%U %m\n' | sort -u | grep -qx '$child 600'"

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "all checks passed"
