#!/usr/bin/env bash
# Machines for the tests and benchmarks that need more than one host: network namespaces
# joined by a bridge, each with an address of its own, a link whose delay and loss can be set
# (tc netem) and partitions between two of them (nftables drop, or reject) that heal again.
# Needs root (and namespaces); nothing is made in the calling namespace: the bridge sits in a
# namespace of its own, so only the names under /run/netns are seen outside.
#
#   machines.sh up <prefix> <name>...         makes <prefix>-<name> for each name, joined by a
#                                             bridge in <prefix>-switch; the n-th name gets
#                                             10.86.0.<n+1>/24 on its eth0 (loopback up too)
#   machines.sh address <prefix> <name>       prints that machine's address
#   machines.sh exec <prefix> <name> <cmd>... runs a command inside the machine
#   machines.sh link <prefix> <name> [netem]  the machine's link, both ways: e.g. "delay 20ms",
#                                             "delay 20ms loss 5%"; no netem clears it;
#                                             exits 3 when the kernel has no netem
#   machines.sh partition <prefix> <a> <b> [drop|reject]
#                                             no packet between a and b (drop: silent, as an
#                                             unplugged cable; reject: refused at once, as a
#                                             router that knows the way is closed)
#   machines.sh heal <prefix> <a> <b>         ends that partition
#   machines.sh down <prefix>                 deletes every machine of the prefix and its switch
#
# Sourced, it defines the same as functions: machines_up, machines_address, machines_exec,
# machines_link, machines_partition, machines_heal, machines_down. Every call exits non-zero
# with a message on stderr when it fails.

machines__fail() {
  echo "machines: $*" >&2
  return 1
}

machines__list() { # <prefix>: the file naming the machines made, in order
  echo "/run/machines-$1/names"
}

machines__index() { # <prefix> <name>: the machine's place in the list, from 1
  local list index
  list="$(machines__list "$1")"
  [ -f "$list" ] && index="$(grep -nx -- "$2" "$list" | cut -d: -f1)"
  [ -n "${index:-}" ] || { machines__fail "no machine $1-$2"; return 1; }
  echo "$index"
}

machines_up() { # <prefix> <name>...
  local prefix="$1"; shift
  [ -n "$prefix" ] && [ "$#" -gt 0 ] || { machines__fail "up needs a prefix and names"; return 1; }
  [ "$(id -u)" -eq 0 ] || { machines__fail "machines need root"; return 1; }
  local switch="$prefix-switch" list
  list="$(machines__list "$prefix")"
  ip netns add "$switch" || { machines__fail "cannot make the namespace $switch"; return 1; }
  mkdir -p "$(dirname "$list")" && : > "$list"
  ip -n "$switch" link set lo up
  ip -n "$switch" link add br0 type bridge || { machines__fail "cannot make a bridge"; return 1; }
  ip -n "$switch" link set br0 up
  local index=0 name machine
  for name in "$@"; do
    machine="$prefix-$name"
    index=$((index + 1))
    ip netns add "$machine" || { machines__fail "cannot make the namespace $machine"; return 1; }
    echo "$name" >> "$list"
    ip -n "$machine" link set lo up
    ip -n "$switch" link add "port$index" type veth peer name eth0 netns "$machine" \
      || { machines__fail "cannot link $machine to the switch"; return 1; }
    ip -n "$switch" link set "port$index" master br0 up
    ip -n "$machine" addr add "10.86.0.$((index + 1))/24" dev eth0
    ip -n "$machine" link set eth0 up
    # The partitions: addresses whose packets are dropped (cut) or refused (refused: the
    # receiver answers a reset or an unreachable, which the sender takes in).
    ip netns exec "$machine" nft -f - <<'NFT' || { machines__fail "cannot set up nftables in $machine"; return 1; }
table inet machines {
  set cut { type ipv4_addr; }
  set refused { type ipv4_addr; }
  chain input {
    type filter hook input priority 0; policy accept;
    ip saddr @cut drop
    ip saddr @refused tcp flags & rst == rst accept
    ip saddr @refused ip protocol icmp accept
    ip saddr @refused ip protocol tcp reject with tcp reset
    ip saddr @refused reject
  }
  chain output {
    type filter hook output priority 0; policy accept;
    ip daddr @cut drop
  }
}
NFT
  done
  return 0
}

machines_address() { # <prefix> <name>
  local index
  index="$(machines__index "$1" "$2")" || return 1
  echo "10.86.0.$((index + 1))"
}

machines_exec() { # <prefix> <name> <command>...
  local machine="$1-$2"; shift 2
  ip netns exec "$machine" "$@"
}

machines_link() { # <prefix> <name> [netem options]
  local prefix="$1" name="$2" index; shift 2
  index="$(machines__index "$prefix" "$name")" || return 1
  if [ "$#" -eq 0 ]; then
    ip netns exec "$prefix-$name" tc qdisc del dev eth0 root 2> /dev/null
    ip netns exec "$prefix-switch" tc qdisc del dev "port$index" root 2> /dev/null
    return 0
  fi
  # Each way: out of the machine on its eth0, into it on the switch's port.
  local problem
  if ! problem="$(ip netns exec "$prefix-$name" tc qdisc replace dev eth0 root netem "$@" 2>&1)"; then
    case "$problem" in
      *unknown*) machines__fail "this kernel has no netem: no delay or loss on links"; return 3 ;;
    esac
    machines__fail "cannot set netem $* on $prefix-$name: $problem"
    return 1
  fi
  ip netns exec "$prefix-switch" tc qdisc replace dev "port$index" root netem "$@" \
    || { machines__fail "cannot set netem $* on $prefix-$name"; return 1; }
}

machines__sets() { # <add|delete> <prefix> <a> <b> <set>: each machine's set names the other
  local verb="$1" prefix="$2" a="$3" b="$4" set="$5" address_a address_b
  address_a="$(machines_address "$prefix" "$a")" || return 1
  address_b="$(machines_address "$prefix" "$b")" || return 1
  ip netns exec "$prefix-$a" nft "$verb" element inet machines "$set" "{ $address_b }" \
    && ip netns exec "$prefix-$b" nft "$verb" element inet machines "$set" "{ $address_a }"
}

machines_partition() { # <prefix> <a> <b> [drop|reject]
  local set
  case "${4:-drop}" in
    drop) set="cut" ;;
    reject) set="refused" ;;
    *) machines__fail "a partition drops or rejects, not \"$4\""; return 1 ;;
  esac
  machines__sets add "$1" "$2" "$3" "$set" || { machines__fail "cannot partition $1-$2 from $1-$3"; return 1; }
}

machines_heal() { # <prefix> <a> <b>
  machines_address "$1" "$2" > /dev/null && machines_address "$1" "$3" > /dev/null || return 1
  local set
  for set in cut refused; do
    machines__sets delete "$1" "$2" "$3" "$set" 2> /dev/null
  done
  return 0
}

machines_down() { # <prefix>
  local prefix="$1" list name
  [ -n "$prefix" ] || { machines__fail "down needs a prefix"; return 1; }
  list="$(machines__list "$prefix")"
  if [ -f "$list" ]; then
    while read -r name; do ip netns del "$prefix-$name" 2> /dev/null; done < "$list"
  fi
  rm -rf "$(dirname "$list")"
  ip netns del "$prefix-switch" 2> /dev/null
  return 0
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -u
  command="${1:-}"
  shift || true
  case "$command" in
    up | address | exec | link | partition | heal | down) "machines_$command" "$@" ;;
    *)
      echo "usage: $0 up|address|exec|link|partition|heal|down <prefix> ..." >&2
      exit 2
      ;;
  esac
fi
