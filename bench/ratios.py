#!/usr/bin/env python3
"""The ratios of the benchmarks against their baselines, from Google Benchmark JSON files
of one run. Usage: ratios.py FILE.json..."""
import json
import re
import sys


def load(paths):
    runs = {}
    for path in paths:
        with open(path) as f:
            for b in json.load(f)["benchmarks"]:
                if b.get("run_type", "iteration") != "iteration":
                    continue
                name = re.sub(r"/(iterations:\d+|real_time|manual_time)", "", b["name"])
                runs[name] = b
    return runs


def ms(b):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale


def main():
    runs = load(sys.argv[1:])
    print("== ratios")
    for size, label in (("0", "shipped"), ("1", "ten times")):
        load_ = runs.get(f"BM_ProgrammeLoad/{size}")
        parse = runs.get(f"BM_PugixmlParseOnly/{size}")
        floor = runs.get(f"BM_ParseAndDigestCovered/{size}")
        if load_ and parse and floor:
            print(f"catalogue load ({label}, {load_.get('label', '')}): {ms(load_):.2f} ms; "
                  f"parse alone {ms(parse):.2f} ms, ratio {ms(load_) / ms(parse):.2f}; "
                  f"parse + MD5 of the covered bytes {ms(floor):.2f} ms, ratio {ms(load_) / ms(floor):.2f}")
    virtual = runs.get("BM_UploadRoundTrip/0/10")
    for latency in ("10", "40", "100"):
        real = runs.get(f"BM_UploadRoundTrip/1/{latency}")
        if virtual and real:
            rv, vv = real["cpu_ms_per_trip"], virtual["cpu_ms_per_trip"]
            print(f"CPU per device round trip at {latency} ms: real time {rv:.4f} ms, virtual clock {vv:.4f} ms, "
                  f"ratio {rv / vv:.2f}")
    for latency in ("10", "40", "100"):
        b = runs.get(f"BM_UploadRoundTrip/1/{latency}")
        if b:
            print(f"real-time upload at {latency} ms: {b['upload_ms']:.1f} ms, ideal {b['ideal_ms']:.1f} ms "
                  f"({b['round_trips']:.0f} round trips), ratio {b['vs_ideal']:.4f}, "
                  f"{b['late_ms_per_trip']:.3f} ms late a round trip")
    m = runs.get("BM_HourOfProgrammeInVirtualTime")
    if m:
        print(f"memory after an hour of a programme (virtual time): {m['rss_end_kb']:.0f} kB, "
              f"at its start {m['rss_start_kb']:.0f} kB, ratio {m['end_vs_start']:.3f}")


if __name__ == "__main__":
    main()
