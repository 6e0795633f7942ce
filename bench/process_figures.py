#!/usr/bin/env python3
"""Whole-process figures of the app, each against its baseline in the same run.

- cold start of `mivra` to its first frame drawn, against a bare Qt program drawing one frame
  (the same platform plugin, with fonts): median wall time of several starts;
- CPU per cent of a core and wake-ups a second (voluntary and involuntary context switches of
  all threads, from /proc) while `mivra` shows a still screen, against the bare program idle;
- the same while `mivra-tool run --real-time` runs a programme against a simulated device.
Usage: process_figures.py BUILD_DIR [--seconds N] [--starts N]
"""
import argparse
import glob
import os
import statistics
import subprocess
import sys
import time

TICKS = os.sysconf("SC_CLK_TCK")


def counters(pid):
    """(CPU seconds, context switches) of a live process, all threads."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime (whole process)
    switches = 0
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(status) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return cpu, switches


def still(cmd, settle, seconds):
    """CPU % and wake-ups/s of a running program over `seconds`, after `settle` seconds."""
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        c0, s0 = counters(p.pid)
        t0 = time.monotonic()
        time.sleep(seconds)
        c1, s1 = counters(p.pid)
        dt = time.monotonic() - t0
    finally:
        p.kill()
        p.wait()
    return 100 * (c1 - c0) / dt, (s1 - s0) / dt


def whole_run(cmd):
    """CPU %, wake-ups/s and wall seconds of a program's whole run (its rusage at exit)."""
    t0 = time.monotonic()
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, ru = os.wait4(p.pid, 0)
    dt = time.monotonic() - t0
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(cmd)} failed")
    return 100 * (ru.ru_utime + ru.ru_stime) / dt, (ru.ru_nvcsw + ru.ru_nivcsw) / dt, dt


def start_ms(cmd, starts):
    times = []
    for _ in range(starts):
        t0 = time.monotonic()
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(1000 * (time.monotonic() - t0))
    return statistics.median(times)


def ratio(a, b):
    return f"{a / b:.2f}" if b > 0 else "n/a (baseline 0)"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--starts", type=int, default=10)
    a = ap.parse_args()
    mivra = os.path.join(a.build, "apps/mivra/mivra")
    tool = os.path.join(a.build, "apps/mivra-tool/mivra-tool")
    bare = os.path.join(a.build, "bench/bare_window")
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
    os.environ["MIVRA_SOURCE_DIR"] = source

    print(f"== whole process (platform {os.environ['QT_QPA_PLATFORM']})")
    app_ms = start_ms([mivra, "--quit-after-first-frame"], a.starts)
    bare_ms = start_ms([bare, "--quit-after-first-frame"], a.starts)
    print(f"cold start to first frame: mivra {app_ms:.1f} ms, bare Qt {bare_ms:.1f} ms, ratio {ratio(app_ms, bare_ms)}"
          f" (median of {a.starts})")

    long = str(a.seconds + 10)
    app_cpu, app_wake = still([mivra, "--seconds", long], 2, a.seconds)
    bare_cpu, bare_wake = still([bare, "--seconds", long], 2, a.seconds)
    print(f"still screen for {a.seconds:.0f} s: mivra {app_cpu:.2f} % CPU, {app_wake:.1f} wake-ups/s; "
          f"bare Qt {bare_cpu:.2f} %, {bare_wake:.1f}/s; ratio CPU {ratio(app_cpu, bare_cpu)}, "
          f"wake-ups {ratio(app_wake, bare_wake)}")

    run = [tool, "run", "--programme", "0", "--latency", "40", "--real-time"]
    run_cpu, run_wake, run_s = whole_run(run)
    print(f"programme run in real time ({run_s:.1f} s, 40 ms a frame): {run_cpu:.2f} % CPU, {run_wake:.1f} wake-ups/s; "
          f"bare Qt idle {bare_cpu:.2f} %, {bare_wake:.1f}/s; ratio CPU {ratio(run_cpu, bare_cpu)}, "
          f"wake-ups {ratio(run_wake, bare_wake)}")


if __name__ == "__main__":
    main()
