#!/usr/bin/env python3
# Instructions per call of one function under callgrind, the noise-free second
# opinion beside a benchmark's times:
#
#   bench/callgrind-per-call.py BINARY FILTER CALLED [COSTED]
#
# runs the benchmark program BINARY on the benchmarks matching the regex FILTER
# twice, for two lengths of benchmark time, and prints the difference in the
# inclusive instructions of the calls of COSTED (default: CALLED) over the
# difference in the calls of CALLED. The difference cancels what both runs do
# alike (start-up, building the benchmark's scene, the first call's lazy
# binding), so name a function that the timed loop calls, not the benchmark
# itself, whose set-up each of its runs repeats.
#
# A name is matched whole, at a namespace boundary: `Parse` is `a::Parse(...)`
# but not `a::TryParse` nor `vsnprintf` in `snprintf`, whose callees of like
# names would otherwise count as calls. A name with a `(` is a prefix of the
# signature from a boundary on (`Parse(std::basic_string_view` picks one
# overload). A call from a function of the same name (recursion, or one
# overload delegating to another) is not counted again.
import os, re, subprocess, sys, tempfile


def split_name(name):
    """The qualified name (without a function template's return type) and the whole, of a demangled name."""
    name = name.replace('(anonymous namespace)', '{anonymous}')
    name = re.sub(r'\[abi:\w+\]', '', name)  # a tag of functions that return std::string
    depth, start = 0, 0
    for i, c in enumerate(name):
        if c in '<{':
            depth += 1
        elif c in '>}':
            depth -= 1
        elif c == ' ' and depth == 0:
            start = i + 1  # what stood before was the return type
        elif c == '(' and depth == 0 and not name.endswith('operator', 0, i):
            return name[start:i], name[start:]
    return name[start:], name[start:]


def without_template_arguments(qualified):
    """`a::f<int>` as `a::f`."""
    if not qualified.endswith('>'):
        return qualified
    depth = 0
    for i in range(len(qualified) - 1, -1, -1):
        depth += {'>': 1, '<': -1}.get(qualified[i], 0)
        if depth == 0:
            return qualified[:i]
    return qualified


def matcher(wanted):
    wanted = wanted.lstrip(':')
    if '(' in wanted:
        boundary = re.compile(r'(?:^|::)' + re.escape(wanted))
        return lambda name: boundary.search(split_name(name)[1]) is not None

    def matches(name):
        qualified = split_name(name)[0]
        # A function template's instances answer to its plain name.
        candidates = (qualified,) if '<' in wanted else (qualified, without_template_arguments(qualified))
        return any(c == wanted or c.endswith('::' + wanted) for c in candidates)

    return matches


def measure(binary, filt, seconds, is_called, is_costed):
    handle, out = tempfile.mkstemp(prefix='callgrind.')
    os.close(handle)
    try:
        subprocess.run(['valgrind', '--tool=callgrind', '--callgrind-out-file=' + out, binary,
                        '--benchmark_filter=' + filt, '--benchmark_min_time=' + seconds],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        names, calls, cost, caller, callee = {}, 0, 0, '', ''
        with open(out) as f:
            for line in f:
                m = re.match(r'(c?)fn=\((\d+)\)(?: (.*))?', line)
                if m:
                    if m.group(3):
                        names[m.group(2)] = m.group(3).strip()
                    if m.group(1):
                        callee = names.get(m.group(2), '')
                    else:
                        caller = names.get(m.group(2), '')
                    continue
                if line.startswith('calls='):
                    count = int(line.split('=')[1].split()[0])
                    inclusive = int(next(f).split()[1])
                    if is_called(callee) and not is_called(caller):
                        calls += count
                    if is_costed(callee) and not is_costed(caller):
                        cost += inclusive
        return calls, cost
    finally:
        os.remove(out)


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit('usage: callgrind-per-call.py BINARY FILTER CALLED [COSTED]')
    binary, filt, called = sys.argv[1:4]
    costed = sys.argv[4] if len(sys.argv) > 4 else called
    is_called, is_costed = matcher(called), matcher(costed)
    calls1, cost1 = measure(binary, filt, '0.02', is_called, is_costed)
    # A call that takes longer than the short run under callgrind needs a longer second run.
    for seconds in ('0.3', '3', '30'):
        calls2, cost2 = measure(binary, filt, seconds, is_called, is_costed)
        if calls2 > calls1:
            break
    if calls2 <= calls1:
        sys.exit(f'{filt}: no more calls of {called} in the longer run ({calls1}, {calls2}): '
                 'is it inlined, or named otherwise?')
    print(f'{os.path.basename(binary)} {filt}: {(cost2 - cost1) / (calls2 - calls1):.0f} instructions of {costed} '
          f'per call of {called} ({calls2 - calls1} calls more in the longer run)')


main()
