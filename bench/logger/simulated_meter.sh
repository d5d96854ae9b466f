# Sourced by the logger's measurements of one link: lab_common.sh, the simulated meter on
# every transport (its pid in $sim_pid), and the logger's options for one link.
# link_options LINK sets the arrays link_env and link_args; set $log_pid while a logger runs.
. "$(dirname "${BASH_SOURCE[0]}")/lab_common.sh"

start_sim "$work" --tcp 0 --serial --usb "$work/usb"

link_options() {
  link_env=()
  case "$1" in
    usb) link_env=(MULTAVI_LOG_TEST_SYSFS="$(sim_field "$work" usb-sysfs)"
                   MULTAVI_LOG_TEST_USB_DEV="$(sim_field "$work" usb-dev)")
         link_args=(--usb "$(sim_field "$work" usb-resource)") ;;
    serial) link_args=(--serial "$(sim_field "$work" serial)") ;;
    lan) link_env=(MULTAVI_LOG_TEST_LAN_PORT="$(sim_field "$work" tcp-port)"); link_args=(--lan 127.0.0.1) ;;
    *) echo "link: usb, serial or lan" >&2; exit 2 ;;
  esac
}
