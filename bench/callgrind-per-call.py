#!/usr/bin/env python3
# Instructions per call of one function under callgrind, the noise-free second
# opinion beside a benchmark's times:
#
#   bench/callgrind-per-call.py BINARY FILTER CALLED [COSTED]
#
# runs the benchmark program BINARY on the benchmarks matching FILTER (briefly),
# counts the calls of the functions whose name contains CALLED, and divides
# the inclusive instructions of the calls to functions whose name contains
# COSTED (default: CALLED) by that count. Pick a name that is not recursive.
import os, re, subprocess, sys, tempfile

binary, filt, called = sys.argv[1:4]
costed = sys.argv[4] if len(sys.argv) > 4 else called
handle, out = tempfile.mkstemp(prefix='callgrind.')
os.close(handle)
subprocess.run(['valgrind', '--tool=callgrind', '--callgrind-out-file=' + out, binary,
                '--benchmark_filter=' + filt, '--benchmark_min_time=0.01'],
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
names, calls, cost, pending = {}, 0, 0, None
with open(out) as f:
    for line in f:
        m = re.match(r'c?fn=\((\d+)\)(?: (.*))?', line)
        if m:
            if m.group(2):
                names[m.group(1)] = m.group(2)
            if line.startswith('cfn='):
                name = names.get(m.group(1), '')
                pending = (called in name, costed in name)
            continue
        if line.startswith('calls='):
            inclusive = int(next(f).split()[1])
            if pending and pending[0]:
                calls += int(line.split('=')[1].split()[0])
            if pending and pending[1]:
                cost += inclusive
            pending = None
os.remove(out)
print(f'{filt}: {calls} calls of {called}; {cost / calls if calls else 0:.0f} instructions of {costed} per call')
