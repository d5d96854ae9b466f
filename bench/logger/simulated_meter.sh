# Sourced by the logger's measurements: the programs, a work folder, the simulated meter on
# every transport, and the logger's options for one link.
# After sourcing: $work, $sim_pid, $log_pid (set it when a logger runs), $sim_bin, $log_bin;
# link_options LINK sets the arrays link_env and link_args.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${MULTAVI_BUILD_DIR:-$root/build/default}
sim_bin=$build/sim/multavi-sim
log_bin=$build/src/logger/multavi-log
[ -x "$sim_bin" ] && [ -x "$log_bin" ] || { echo "build first (scripts/build)" >&2; exit 2; }

work=$(mktemp -d /tmp/multavi-log-bench-XXXXXX)
sim_pid=""
log_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill -CONT "$sim_pid" 2>/dev/null || true
  [ -n "$log_pid" ] && kill "$log_pid" 2>/dev/null || true
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$sim_bin" --tcp 0 --serial --usb "$work/usb" >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
for _ in $(seq 100); do grep -q '^ready' "$work/sim.out" && break; sleep 0.1; done
field() { sed -n "s/^$1 //p" "$work/sim.out"; }

link_options() {
  link_env=()
  case "$1" in
    usb) link_env=(MULTAVI_LOG_TEST_SYSFS="$(field usb-sysfs)" MULTAVI_LOG_TEST_USB_DEV="$(field usb-dev)")
         link_args=(--usb "$(field usb-resource)") ;;
    serial) link_args=(--serial "$(field serial)") ;;
    lan) link_env=(MULTAVI_LOG_TEST_LAN_PORT="$(field tcp-port)"); link_args=(--lan 127.0.0.1) ;;
    *) echo "link: usb, serial or lan" >&2; exit 2 ;;
  esac
}
