# Sourced by the logger's measurements: the programs, a work folder removed at the end with
# every process started, simulated meters, a Mosquitto broker on a loopback port, loggers
# started against them, and their CPU and memory read from /proc. Everything listens on
# 127.0.0.1 only. After sourcing: $root, $build, $sim_bin, $log_bin, $work; a process
# started outside these functions is added to the array started (or kept in $log_pid) so
# that the end stops it.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${MULTAVI_BUILD_DIR:-$root/build/default}
sim_bin=$build/sim/multavi-sim
log_bin=$build/src/logger/multavi-log
[ -x "$sim_bin" ] && [ -x "$log_bin" ] || { echo "build first (scripts/build)" >&2; exit 2; }
mosquitto_bin=$(command -v mosquitto || echo /usr/sbin/mosquitto)

work=$(mktemp -d /tmp/multavi-log-bench-XXXXXX)
started=()
log_pid=""
cleanup() {
  # A meter frozen by SIGSTOP takes its SIGTERM only once it runs again.
  for pid in "${started[@]}" $log_pid; do
    kill -CONT "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# start_sim DIR ARGS...: a simulated meter with these options, its output in DIR/sim.out,
# once it says it is ready; its pid in sim_pid.
start_sim() {
  local dir=$1
  shift
  "$sim_bin" "$@" >"$dir/sim.out" 2>"$dir/sim.err" &
  sim_pid=$!
  started+=($sim_pid)
  for _ in $(seq 100); do grep -q '^ready' "$dir/sim.out" && break; sleep 0.1; done
}

# sim_field DIR NAME: where the meter started in DIR listens (its "NAME value" line).
sim_field() { sed -n "s/^$2 //p" "$1/sim.out"; }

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
  start_sim "$dir" --usb "$dir/usb" --idn-serial "$(printf 'SIM%03d' "$1")"
  meter_env=(MULTAVI_LOG_TEST_SYSFS="$(sim_field "$dir" usb-sysfs)" MULTAVI_LOG_TEST_USB_DEV="$(sim_field "$dir" usb-dev)")
  meter_args=(--usb "$(sim_field "$dir" usb-resource)")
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
