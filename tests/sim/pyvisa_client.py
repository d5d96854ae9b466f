#!/usr/bin/env python3
"""An independent client of multavi-sim: PyVISA with its pure-Python back end opens the
simulator's TCP port as a raw socket resource and its pseudo-terminal as a serial
resource, and asks for identity, readings and the record memory.

Usage: pyvisa_client.py <path to multavi-sim>
Exits 0 when every exchange gave the expected answer."""
import os
import select
import signal
import subprocess
import sys
import time

try:
    import pyvisa
except ImportError:
    # The Debian packages live in the system interpreter; another python3 may be first on PATH.
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise


def start(exe):
    proc = subprocess.Popen([exe, "--tcp", "0", "--serial", "--records", "3000"],
                            stdout=subprocess.PIPE)
    fields = {}
    pending = b""
    deadline = time.monotonic() + 10
    done = False
    while not done and time.monotonic() < deadline:
        ready, _, _ = select.select([proc.stdout], [], [], 0.2)
        if not ready:
            continue
        chunk = os.read(proc.stdout.fileno(), 4096)
        if not chunk:
            break
        pending += chunk
        while b"\n" in pending and not done:
            line, pending = pending.split(b"\n", 1)
            line = line.decode()
            if line == "ready":
                done = True
            key, _, value = line.partition(" ")
            fields[key] = value
    if "tcp-port" not in fields or "serial" not in fields:
        proc.kill()
        sys.exit("multavi-sim did not report its port and pseudo-terminal: %r" % fields)
    return proc, int(fields["tcp-port"]), fields["serial"]


def check(what, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + what + (": " + detail if detail else ""))
    return ok


def exercise(inst, name):
    results = []
    idn = inst.query("*IDN?").strip()
    results.append(check(name + " *IDN?", idn.startswith("QVX Instruments,") and idn.endswith(",1"), idn))
    shown = inst.query("MEAS1:SHOW?").strip()
    results.append(check(name + " MEAS1:SHOW?", shown.endswith(" mV"), shown))
    number = inst.query("MEAS?").strip()
    try:
        float(number)
        results.append(check(name + " MEAS?", True, number))
    except ValueError:
        results.append(check(name + " MEAS?", False, number))
    inst.write("CONFigure:RESistance DEF")
    func = inst.query("FUNCtion?").strip()
    results.append(check(name + " FUNCtion?", func == '"RES"', func))
    inst.write("CONFigure:VOLTage:DC DEF")
    records = inst.query("INT:RECORD?")
    # PyVISA removes its read termination (the line feed); the carriage return stays.
    framed = records.startswith("start:3000,") and records.endswith("end\r")
    results.append(check(name + " INT:RECORD? (%d bytes)" % len(records), framed and len(records) > 20000,
                         records[:40] + "..." + repr(records[-12:])))
    return all(results)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    proc, port, pty = start(sys.argv[1])
    ok = True
    try:
        rm = pyvisa.ResourceManager("@py")
        lan = rm.open_resource("TCPIP::127.0.0.1::%d::SOCKET" % port)
        lan.write_termination = "\r\n"
        lan.read_termination = "\n"
        lan.timeout = 5000
        lan.encoding = "latin-1"  # code page 936 bytes in the unit texts
        ok &= exercise(lan, "LAN")
        lan.close()

        serial = rm.open_resource("ASRL%s::INSTR" % pty)
        serial.write_termination = "\n"
        serial.read_termination = "\n"
        serial.baud_rate = 115200
        serial.timeout = 5000
        serial.encoding = "latin-1"
        ok &= exercise(serial, "serial")
        serial.close()
        rm.close()
    except Exception as exc:  # any failure of PyVISA to talk to the simulator is a failure
        ok = check("PyVISA session", False, repr(exc)[:300])
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            code = proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            code = -1
        ok &= check("multavi-sim ends on SIGTERM", code == 0, "exit %s" % code)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
