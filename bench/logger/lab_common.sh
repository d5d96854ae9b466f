# Shared by the lab benchmarks (sourced): simulated meters on USB fixtures, a Mosquitto
# broker on a loopback port, loggers started against them, and their CPU and memory read
# from /proc. Everything listens on 127.0.0.1 only.
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${MULTAVI_BUILD_DIR:-$root/build/default}
sim_bin=$build/sim/multavi-sim
log_bin=$build/src/logger/multavi-log
[ -x "$sim_bin" ] && [ -x "$log_bin" ] || { echo "build first (scripts/build)" >&2; exit 2; }
mosquitto_bin=$(command -v mosquitto || echo /usr/sbin/mosquitto)

work=$(mktemp -d /tmp/multavi-lab-bench-XXXXXX)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# start_broker: a broker on $broker_port.
start_broker() {
  broker_port=$(free_port)
  printf 'listener %s 127.0.0.1\nallow_anonymous true\nmax_queued_messages 100000\nuser root\n' "$broker_port" \
    >"$work/mosquitto.conf"
  "$mosquitto_bin" -c "$work/mosquitto.conf" 2>"$work/broker.err" &
  started+=($!)
  broker_pid=$!
  for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$broker_port") 2>/dev/null && return; sleep 0.1; done
  echo "the broker did not start" >&2; exit 1
}

# start_meter N: simulated meter N (serial number SIMnnn) on a USB fixture; sets meter_env
# and meter_args for its logger.
start_meter() {
  local dir=$work/meter$1
  mkdir -p "$dir"
  "$sim_bin" --usb "$dir/usb" --idn-serial "$(printf 'SIM%03d' "$1")" >"$dir/sim.out" 2>"$dir/sim.err" &
  started+=($!)
  for _ in $(seq 100); do grep -q '^ready' "$dir/sim.out" && break; sleep 0.1; done
  local field
  field() { sed -n "s/^$1 //p" "$dir/sim.out"; }
  meter_env=(MULTAVI_LOG_TEST_SYSFS="$(field usb-sysfs)" MULTAVI_LOG_TEST_USB_DEV="$(field usb-dev)")
  meter_args=(--usb "$(field usb-resource)")
}

# start_logger N ARGS...: a logger of meter N at the 300 ms interval, its jsonl lines in
# $work/meterN/readings; its pid in logger_pid.
start_logger() {
  local n=$1
  shift
  env "${meter_env[@]}" "$log_bin" "${meter_args[@]}" --interval 300 --format jsonl "$@" \
    >"$work/meter$n/readings" 2>"$work/meter$n/log.err" &
  logger_pid=$!
  started+=($logger_pid)
}

# CPU time of a process in nanoseconds, all its threads (from schedstat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d\n", s}'; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
pss_kb() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup"; }
hwm_kb() { awk '/^VmHWM/ {print $2}' "/proc/$1/status"; }
