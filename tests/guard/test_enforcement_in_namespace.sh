#!/usr/bin/env bash
# The web guard enforcing for real, end to end: in a network and mount namespace of its own,
# with an upstream resolver and web servers on addresses of a dummy interface, the guard on a
# private bus with a stand-in login manager announcing a child's X11 session, and a child
# account (uid 4242, through setpriv). The guard starts the program in the child's session as
# the program's system account (uid 4300): a stand-in that makes the bus calls the test hands
# it, as the real program would. The child's own attempts (calls of its own, a copy of the
# program, a preloaded library, the program's folders and process) are tried as the child.
# Needs root and namespaces; skips (77) with the reason otherwise.
#   test_enforcement_in_namespace.sh <zentavo-guard> <fake_login_manager>
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  guard="$(realpath "$1")"
  logins="$(realpath "$2")"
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
  exec unshare -n -m --propagation private bash "$0" --inside "$guard" "$logins"
fi

guard="$2"
logins="$3"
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
cp "$guard" "$logins" "$work/bin/"
ldd "$guard" "$logins" | awk '$3 ~ /^\// && $3 !~ /^\/(usr\/)?lib(64)?\// { print $3 }' | xargs -r cp -t "$work/bin"
chmod -R a+rX "$work/bin"
export LD_LIBRARY_PATH="$work/bin${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
guard="$work/bin/$(basename "$guard")"
logins="$work/bin/$(basename "$logins")"
pids=()
guard_pid=""
cleanup() {
  for pid in "${pids[@]}" $guard_pid; do kill "$pid" 2> /dev/null || true; done
  # The resolvers, the program, the child's copy of it and the child's programs.
  for file in "$work"/run/resolver-*.pid "$work"/run/sessions/*/pid "$work"/home/copy/pid "$work"/home/*.pid; do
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
# A known public resolver's addresses, answering on a port of their own (as some do).
ip addr add 9.9.9.9/32 dev lo
ip -6 addr add 2620:fe::fe/128 dev lo nodad
"$python" "$probe" serve-tcp 9.9.9.9 5353 & pids+=($!)
"$python" "$probe" serve-udp 9.9.9.9 5353 & pids+=($!)
"$python" "$probe" serve-tcp 2620:fe::fe 5353 & pids+=($!)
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
# The program's system account, with its folder closed to everyone else (as the installation
# makes it).
program_uid=4300
echo "zentavo:x:$program_uid:$program_uid::$work/lib:/usr/sbin/nologin" >> "$work/passwd"
echo "zentavo:x:$program_uid:" >> "$work/group"
install -d -m 700 -o "$program_uid" -g "$program_uid" "$work/lib"
data="$work/lib/accounts/$child/data"
mount --bind "$work/passwd" /etc/passwd
mount --bind "$work/group" /etc/group
wait_until 100 "$python" "$probe" dns 10.9.0.53 53 allowed.test udp
wait_until 100 curl -sf --max-time 1 http://10.9.0.30/
setpriv --reuid=4343 --regid=4343 --clear-groups "$python" "$probe" serve-proxy 127.0.0.1 3128 & pids+=($!)
setpriv --reuid="$program_uid" --regid="$program_uid" --clear-groups "$python" "$probe" serve-tcp 127.0.0.1 7010 & pids+=($!)
setpriv --reuid="$child" --regid="$child" --clear-groups "$python" "$probe" serve-tcp 127.0.0.1 7020 & pids+=($!)
wait_until 100 curl -sf --max-time 1 -x http://127.0.0.1:3128 http://other.test/
for listener in "127.0.0.1 7010" "127.0.0.1 7020" "9.9.9.9 5353" "2620:fe::fe 5353"; do
  wait_until 100 "$python" "$probe" tcp $listener
done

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
# The child's X11 session on display :41, with its X cookie in its home.
as_child xauth -f "$home/.Xauthority" add :41 MIT-MAGIC-COOKIE-1 0123456789abcdef0123456789abcdef
"$logins" "$address" "$work/logins" "c1:$child:41" &
pids+=($!)
wait_until 200 gdbus call --address "$address" --dest org.freedesktop.DBus --object-path / \
  --method org.freedesktop.DBus.GetNameOwner org.freedesktop.login1
# The program the guard starts in the session: it notes who it runs as and with what, then
# runs each call the test leaves in its runtime folder, answering beside it.
cat > "$work/bin/zentavo-desktop" <<'PROGRAM'
#!/bin/bash
cd "$XDG_RUNTIME_DIR" || exit 1
[ -e "$(dirname "$0")/../program-fails" ] && exit 3
rm -f call call.run answer answer.tmp
{ id -u; echo "$*"; env | sort; } > info.tmp && mv info.tmp info
echo $$ > pid.tmp && mv pid.tmp pid
while :; do
  if [ -e call ]; then
    mv call call.run
    { bash call.run; echo "rc=$?"; } > answer.tmp 2>&1
    mv answer.tmp answer
  fi
  sleep 0.05
done
PROGRAM
chmod 755 "$work/bin/zentavo-desktop"
cat > "$work/settings.json" <<JSON
{"program": "$work/bin/zentavo-desktop", "programUser": "zentavo", "programFolder": "$work/lib",
 "programSettingsFolder": "$work/etc", "upstreams": ["10.9.0.53"],
 "resolverUser": "nobody", "resolverGroup": "nogroup"}
JSON
"$guard" --state "$work/state" --enroll "$child"
session="$work/run/sessions/c1"
program_running() { [ -s "$session/pid" ] && kill -0 "$(cat "$session/pid")" 2> /dev/null; }
start_guard() {
  rm -f "$session/pid"
  # A variable of the guard's own environment, which the program must not get.
  GUARD_ONLY=1 "$guard" --bus "$address" --settings "$work/settings.json" \
    --state "$work/state" --runtime "$work/run" --root-only --browser-policy-root= --base-port 5380 \
    --watch-wait 600 &
  guard_pid=$!
  wait_until 200 gdbus call --address "$address" --dest org.freedesktop.DBus --object-path / \
    --method org.freedesktop.DBus.GetNameOwner com.zentavo.Guard
  wait_until 200 program_running
}
start_guard
# A call to the guard as the program makes it (its output in $work/answer); fails when the
# guard refuses it.
call_in() { # <the program's runtime folder> <method> [arguments...]
  local folder="$1" method="$2"; shift 2
  wait_until 200 test -s "$folder/pid" || return 1
  rm -f "$folder/answer"
  printf 'gdbus call --address %q --dest com.zentavo.Guard --object-path /com/zentavo/Guard --method com.zentavo.Guard1.%q' \
    "$address" "$method" > "$work/call"
  for argument in "$@"; do printf ' %q' "$argument" >> "$work/call"; done
  chmod 644 "$work/call"
  mv "$work/call" "$folder/call"
  wait_until 200 test -e "$folder/answer" || return 1
  cp "$folder/answer" "$work/answer"
  grep -qx "rc=0" "$work/answer"
}
as_program() { wait_until 200 program_running && call_in "$session" "$@"; }
# The same call of the child's own.
as_child_call() { # <method> [arguments...]
  local method="$1"; shift
  as_child gdbus call --address "$address" --dest com.zentavo.Guard --object-path /com/zentavo/Guard \
    --method "com.zentavo.Guard1.$method" "$@"
}
resolver_up() { "$python" "$probe" dns 127.0.0.1 5380 allowed.test udp; }
not() { ! "$@"; }

rule_map() { # <mode> <blocked> <allowed>
  echo "{'manageMode': <'$1'>, 'blockedDomains': <@as [$2]>,
      'allowedDomains': <@as [$3]>, 'blockedCategories': <@as []>, 'allowedCategories': <@as []>,
      'accountId': <'family1'>, 'avatarId': <'kid1'>, 'sessionId': <'s1'>}"
}
rules() { as_program SetWebRules "$(rule_map "$@")"; } # as the child's program sends them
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
refuse "a known resolver is closed for the child on another port over TCP" \
  as_child "$python" "$probe" tcp 9.9.9.9 5353
refuse "and over UDP" as_child "$python" "$probe" udp 9.9.9.9 5353
refuse "and at its IPv6 address" as_child "$python" "$probe" tcp 2620:fe::fe 5353
check "but open for root" "$python" "$probe" udp 9.9.9.9 5353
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
refuse "a web proxy of another account on loopback is refused" fetch -x http://127.0.0.1:3128 http://other.test/
check "which opens the site for that account" \
  setpriv --reuid=4343 --regid=4343 --clear-groups curl -sf --max-time 1 -x http://127.0.0.1:3128 http://other.test/
check "the program's backend on loopback answers the child" as_child "$python" "$probe" tcp 127.0.0.1 7010
check "and so does a listener of the child's own" as_child "$python" "$probe" tcp 127.0.0.1 7020

echo "-- the allowed list changes"
rules ALLOW_SOME_WEBSITES "" "'allowed.test', 'other.test'"
wait_until 100 resolver_up
check "a newly allowed name resolves" wait_until 100 lookup other.test
check "and its site opens by its address" fetch http://10.9.0.30/
rules ALLOW_SOME_WEBSITES "" "'allowed.test'"
wait_until 100 resolver_up
refuse "removed from the list, its address resolved before is refused" fetch http://10.9.0.30/
check "the allowed site still resolves" lookup allowed.test
check "and opens" fetch http://allowed.test/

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
# The visits are written into the program's data folder, as the program's account: the child
# cannot place a link there to send them elsewhere.
mkdir -m 755 "$work/rootonly"
refuse "the child cannot place a link in the program's data folder" \
  as_child ln -s "$work/rootonly" "$data/backend"
program_before="$(cat "$session/pid")"
kill -TERM "$guard_pid"
wait "$guard_pid" 2> /dev/null || true
check "the program ends with the guard" not kill -0 "$program_before"
check "the visits went to the program's folder only" test -z "$(ls -A "$work/rootonly")"
start_guard
check "started again, it applies the kept rules" wait_until 100 resolver_up

echo "-- the guard restarts"
kill -9 "$guard_pid"
wait "$guard_pid" 2> /dev/null || true
# systemd ends the program with the guard's other processes.
kill -9 "$(cat "$session/pid")" 2> /dev/null || true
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
as_program ClearWebRules
wait_until 100 resolver_up
check "every site opens again" fetch http://blocked.test/
refuse "DNS over TLS stays closed while enrolled" as_child "$python" "$probe" tcp 10.9.0.30 853
check "the guard's table is the only one it made" sh -c "nft list tables | grep -qx 'table inet zentavo_guard'"

echo "-- the program in the child's session"
check "it runs as the program's account" sh -c "head -1 '$session/info' | grep -qx $program_uid"
check "on the session's display" grep -qx "DISPLAY=:41" "$session/info"
check "at home in the program's folder for the child" grep -qx "HOME=$work/lib/accounts/$child" "$session/info"
check "with its data folder there" grep -qF -- "--data $data " "$session/info"
refuse "with nothing of the guard's own environment" grep -qE "^(GUARD_ONLY|LD_LIBRARY_PATH)=" "$session/info"
check "its copy of the X cookie is its alone" \
  sh -c "stat -c '%u %a' '$session/Xauthority' | grep -qx '$program_uid 600'"
refuse "the child cannot read the program's data folder" as_child ls "$data"
refuse "nor write into it" as_child touch "$data/mine"
refuse "nor read the store the program keeps there" as_child cat "$data/backend/storage"
refuse "nor the program's copy of the X cookie" as_child cat "$session/Xauthority"
program="$(cat "$session/pid")"
refuse "the child cannot signal the program" as_child kill -0 "$program"
refuse "nor read its environment (nor trace it, nor preload into it)" as_child cat "/proc/$program/environ"

echo "-- the child's own calls"
check "the program sets the rules" as_program SetWebRules "$(rule_map RESTRICT_SOME_WEBSITES "'blocked.test'" "")"
wait_until 100 resolver_up
lookup_refused() { wait_until 20 resolver_up && ! lookup "$1"; }
refuse "the child's own call cannot clear the rules" as_child_call ClearWebRules
refuse "nor set rules that block nothing" as_child_call SetWebRules "$(rule_map RESTRICT_SOME_WEBSITES "" "")"
refuse "nor end the watch" as_child_call StopWatch
refuse "nor end its programs" as_child_call TerminateProcesses "[uint32 1]"
refuse "nor end its session" as_child_call EndSession
# A second copy of the program, started by the child with a data folder of its own; and one
# with a library of the child's preloaded.
copy="$home/copy"
as_child mkdir -m 755 "$copy"
as_child env XDG_RUNTIME_DIR="$copy" bash "$work/bin/zentavo-desktop" --data "$copy/data" > /dev/null 2>&1 &
pids+=($!)
refuse "a second copy's calls are not the program's" call_in "$copy" SetWebRules "$(rule_map RESTRICT_SOME_WEBSITES "" "")"
check "refused as not the program" grep -q "NotTheProgram" "$work/answer"
if command -v cc > /dev/null; then
  printf '#include <stdio.h>\n__attribute__((constructor)) static void loaded(void) { FILE* f = fopen("%s", "a"); if (f) fclose(f); }\n' \
    "$copy/preloaded" > "$work/preload.c"
  cc -shared -fPIC -o "$work/preload.so" "$work/preload.c"
  chmod 755 "$work/preload.so"
  refuse "a call from a process with a preloaded library is refused" \
    as_child env LD_PRELOAD="$work/preload.so" gdbus call --address "$address" --dest com.zentavo.Guard \
    --object-path /com/zentavo/Guard --method com.zentavo.Guard1.ClearWebRules
  check "(the library was loaded)" test -e "$copy/preloaded"
fi
check "the blocked site still does not resolve for the child" lookup_refused blocked.test

echo "-- ending programs through the guard"
start_as_child() { # <name of the pid file> <program> [arguments...]: in the background
  local file="$home/$1.pid"; shift
  as_child sh -c 'echo $$ > "$0"; exec "$@"' "$file" "$@" > /dev/null 2>&1 &
  pids+=($!)
  wait_until 100 test -s "$file"
  cat "$file"
}
gone() { ! [ -e "/proc/$1" ] || grep -q '^State:.*Z' "/proc/$1/status"; }
as_child cp "$(realpath "$(command -v sleep)")" "$home/homework"
as_child cp "$(realpath "$(command -v sleep)")" "$home/zentavo-desktop"
as_child cp "$(realpath "$(command -v sleep)")" "$home/Xorg"
renamed="$(start_as_child renamed "$home/homework" 300)"
named_as_program="$(start_as_child named "$home/zentavo-desktop" 300)"
named_as_essential="$(start_as_child essential-name "$home/Xorg" 300)"
printf '<busconfig><type>custom</type><listen>unix:path=%s</listen><auth>EXTERNAL</auth><policy context="default"><allow user="*"/></policy></busconfig>\n' \
  "$home/bus" > "$work/child-bus.conf"
chmod 644 "$work/child-bus.conf"
essential="$(start_as_child essential "$(realpath "$(command -v dbus-daemon)")" --config-file="$work/child-bus.conf" --nofork)"
check "the guard lists the child's programs for the program" as_program RunningProcesses
check "a renamed copy as the program it copies" grep -qF "'copyOf': <'$(realpath "$(command -v sleep)")'>" "$work/answer"
check "a copy under the program's name by its path" grep -qF "'$home/zentavo-desktop'" "$work/answer"
check "the session's bus as an essential" grep -qF "'protection': <'essential'>" "$work/answer"
check "the program asks and the guard ends them" as_program TerminateProcesses \
  "[uint32 $renamed, uint32 $named_as_program, uint32 $named_as_essential, uint32 $essential, uint32 1, uint32 $program]"
check "the renamed copy is ended" wait_until 100 gone "$renamed"
check "the copy under the program's name too" wait_until 100 gone "$named_as_program"
check "and the one under an essential's name" wait_until 100 gone "$named_as_essential"
check "the session's bus is not" kill -0 "$essential"
check "nor the program" kill -0 "$program"
check "nor process 1" kill -0 1

echo "-- the watchdog"
restarted() { program_running && [ "$(cat "$session/pid")" != "$program" ]; }
check "the program asks for the watch" as_program StartWatch
check "a program that stops answering is started again" wait_until 100 restarted
touch "$work/program-fails"
check "the new one asks for the watch" as_program StartWatch
check "when it cannot be started again the session is ended" wait_until 200 grep -qx "terminate c1" "$work/logins"
refuse "not the desktop's lock, which the child's password opens" grep -q "^lock " "$work/logins"
check "the program ends with the session" wait_until 100 not program_running
rm "$work/program-fails"
session="$work/run/sessions/c2"
gdbus call --address "$address" --dest org.freedesktop.login1 --object-path /org/freedesktop/login1 \
  --method org.freedesktop.login1.Manager.Announce c2 "uint32 $child" 41 > /dev/null
check "a new login of the child starts the program in it" wait_until 200 program_running

echo "-- the web history"
kill -TERM "$guard_pid"
wait "$guard_pid" 2> /dev/null || true
guard_pid=""
history="$(ls -d "$data"/backend/storage/*/web_history.d/v1.d/family1.d 2> /dev/null || true)"
"$python" "$probe" history "$history" > "$work/visits" 2> /dev/null || true
check "the child's lookups of a blocked site are blocked visits of its session" \
  grep -qx "blocked.test blocked s1 kid1" "$work/visits"
check "and those of an allowed one visits that were not blocked" grep -qx "allowed.test allowed s1 kid1" "$work/visits"
check "written as the program's account, for it alone" \
  sh -c "find '$history' -name '*.o' -printf '%U %m\n' | sort -u | grep -qx '$program_uid 600'"

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "all checks passed"
