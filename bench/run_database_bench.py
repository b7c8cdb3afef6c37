#!/usr/bin/env python3
"""The folder database benchmark beside Python's plistlib, in one run.

Builds the benchmarks in Release (build-bench), writes a database of 200 folders with 500 items
each, times plistlib loading that file, runs our save / load / change-test benchmarks, and
measures the peak memory of a process that loads the database once.

    bench/run_database_bench.py
"""

import os
import plistlib
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.join(root, "build-bench")

subprocess.run(["cmake", "-S", root, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                "-DTIDEWICK_BENCHMARKS=ON"], check=True, stdout=subprocess.DEVNULL)
subprocess.run(["cmake", "--build", build, "--target", "bench_database"], check=True, stdout=subprocess.DEVNULL)
exe = os.path.join(build, "bench", "bench_database")

with tempfile.TemporaryDirectory() as tmp:
    env = dict(os.environ, HOME=tmp)
    db = os.path.join(tmp, "Tidewick.data")
    subprocess.run([exe, "--write", db], check=True, env=env)
    size = os.path.getsize(db)

    runs = []
    for _ in range(3):
        start = time.perf_counter()
        with open(db, "rb") as f:
            plistlib.load(f)
        runs.append(time.perf_counter() - start)
    plistlib_ms = min(runs) * 1000

    # A fresh interpreter measures the loading process alone (ru_maxrss of its only child).
    measure = ("import resource, subprocess, sys; subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL); "
               "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)")
    peak_kb = int(subprocess.run([sys.executable, "-c", measure, exe, "--load", db], check=True, env=env,
                                 capture_output=True, text=True).stdout)

    out = subprocess.run([exe, "--benchmark_format=console"], check=True, env=env, capture_output=True, text=True).stdout

print(out)
print(f"database file: {size / 1e6:.1f} MB, 200 folders x 500 items")
print(f"plistlib load (plain property list, no records): {plistlib_ms:.0f} ms (best of 3)")
print(f"peak memory of a process loading it once: {peak_kb / 1024:.0f} MB")
