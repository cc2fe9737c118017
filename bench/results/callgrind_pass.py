#!/usr/bin/env python3
# usage: callgrind_pass.py BINARY BENCH_REGEX TOGGLE N -> per-operation instructions and simulated cache misses of one
# pass over N keys: callgrind with the cache simulator, one iteration per repetition (tiny min time),
# two repetitions minus one, so that building the shared map and fixed costs cancel out.
import subprocess, sys, tempfile, os
binary, regex, toggle, n = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
def run(reps):
    cg = tempfile.mktemp(prefix='/tmp/callgrind-pass.')
    subprocess.run(['valgrind', '--tool=callgrind', '--cache-sim=yes', '--callgrind-out-file=' + cg,
                    '--toggle-collect=' + toggle, binary, '--benchmark_filter=' + regex,
                    '--benchmark_min_time=0.000000001', f'--benchmark_repetitions={reps}'], capture_output=True, text=True)
    events = totals = None
    for line in open(cg):
        if line.startswith('events:'): events = line.split()[1:]
        if line.startswith(('summary:', 'totals:')): totals = [int(x) for x in line.split()[1:]]
    os.remove(cg)
    return dict(zip(events, totals))
one, two = run(1), run(2)
d = {k: (two[k] - one.get(k, 0)) / n for k in two}
print(f'{os.path.basename(binary):10s} {regex:48s} Ir {d["Ir"]:7.1f}  D1 misses {d.get("D1mr", 0):6.2f}  LL misses {d.get("DLmr", 0):6.2f} per op')
