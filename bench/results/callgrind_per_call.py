#!/usr/bin/env python3
# usage: callgrind_per_call.py BINARY BENCH CALLEE  -> marginal instructions per call of CALLEE inside BENCH (callgrind);
# two runs of different lengths cancel one-off setup; calls counted by callgrind itself.
# CALLEE is a function's name, matched whole (with or without its namespaces): a substring
# would also count the functions it calls by similar names (snprintf's vsnprintf), and a
# call of the function from inside itself is not counted.
import re, subprocess, sys, tempfile, os
binary, bench, callee = sys.argv[1:4]
def is_callee(name):
    base = name.split('(')[0].strip()
    return base == callee or base.endswith('::' + callee)
def run(t):
    cg = tempfile.mktemp(prefix='/tmp/callgrind-call.')
    subprocess.run(['valgrind', '--tool=callgrind', '--callgrind-out-file=' + cg, '--toggle-collect=*' + bench + '*',
                    binary, '--benchmark_filter=^' + bench + '$', '--benchmark_min_time=' + t], capture_output=True, text=True)
    names, ir, calls, cfn, fn = {}, 0, 0, None, ''
    for line in open(cg):
        if line.startswith(('summary:', 'totals:')): ir = int(line.split()[1])
        f = re.match(r'fn=\((\d+)\) (.*)', line)
        if f: names[f.group(1)] = f.group(2).strip()
        g = re.match(r'fn=\((\d+)\)', line)
        if g: fn = names.get(g.group(1), '')
        m = re.match(r'cfn=\((\d+)\)(?: (.*))?', line)
        if m:
            if m.group(2): names[m.group(1)] = m.group(2)
            cfn = names.get(m.group(1), '')
        elif line.startswith('calls=') and cfn is not None and is_callee(cfn) and not is_callee(fn):
            calls += int(line.split('=')[1].split()[0])
    os.remove(cg)
    return ir, calls
ir1, c1 = run('0.02')
ir2, c2 = run('0.3')
print(f'{os.path.basename(binary):10s} {bench:28s} {(ir2 - ir1) / (c2 - c1):8.0f} instructions per call ({c2} calls of {callee})')
