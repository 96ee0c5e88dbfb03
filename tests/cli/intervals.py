"""Sets of addresses as sorted lists of [first, last] intervals of integers: the model the
tests of sitomer-cli's lists compare with, beside Python's ipaddress."""


def merged(intervals):
    result = []
    for first, last in sorted(intervals):
        if result and first <= result[-1][1] + 1:
            result[-1][1] = max(result[-1][1], last)
        else:
            result.append([first, last])
    return result


def subtract(a, b):
    result = []
    for first, last in a:
        for bfirst, blast in b:
            if blast < first or bfirst > last:
                continue
            if bfirst > first:
                result.append([first, bfirst - 1])
            first = blast + 1
            if first > last:
                break
        if first <= last:
            result.append([first, last])
    return result


def intersect(a, b):
    return [[max(f1, f2), min(l1, l2)] for f1, l1 in a for f2, l2 in b
            if max(f1, f2) <= min(l1, l2)]
