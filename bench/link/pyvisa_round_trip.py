#!/usr/bin/python3
"""The peer of the link's round trip: PyVISA with its pure-Python back end asks a running
multavi-sim for "MEAS1:SHOW?" over its pseudo-terminal (and its TCP port) COUNT times.

Usage: pyvisa_round_trip.py --serial PATH [--tcp PORT] [--count N]
Prints one JSON object: the median microseconds of one query per link."""
import argparse
import json
import statistics
import sys
import time

import pyvisa


def median_query_us(inst, count):
    inst.query("MEAS1:SHOW?")  # the first exchange opens and settles the session
    times = []
    for _ in range(count):
        start = time.perf_counter_ns()
        inst.query("MEAS1:SHOW?")
        times.append((time.perf_counter_ns() - start) / 1000.0)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--serial", required=True)
    parser.add_argument("--tcp", type=int)
    parser.add_argument("--count", type=int, default=2000)
    args = parser.parse_args()
    rm = pyvisa.ResourceManager("@py")
    result = {}
    serial = rm.open_resource("ASRL%s::INSTR" % args.serial)
    serial.write_termination = "\n"
    serial.read_termination = "\n"
    serial.baud_rate = 115200
    serial.timeout = 2000
    serial.encoding = "latin-1"
    result["serial_us"] = median_query_us(serial, args.count)
    serial.close()
    if args.tcp:
        lan = rm.open_resource("TCPIP::127.0.0.1::%d::SOCKET" % args.tcp)
        lan.write_termination = "\r\n"
        lan.read_termination = "\n"
        lan.timeout = 2000
        lan.encoding = "latin-1"
        result["tcp_us"] = median_query_us(lan, args.count)
        lan.close()
    rm.close()
    json.dump(result, sys.stdout)
    print()


if __name__ == "__main__":
    main()
