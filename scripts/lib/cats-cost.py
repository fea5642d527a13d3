#!/usr/bin/env python3
"""The cats figure of scripts/measure-cost-x11 and scripts/measure-cost-wayland: one program
with many cats beside one with a single cat, measured side by side, at each tick.

    cats-cost.py SECONDS FILE

FILE has a line "TIMER CATS NS WAKEUPS RSS_KB" per program and run: its CPU time in
nanoseconds and its voluntary context switches (the times it went to sleep and was woken)
over SECONDS, and its resident memory at the end. Prints a table and the goals: the many
cats at most 3 times the CPU of one, at most 1.3 times its wake-ups and its resident memory.
"""
import sys


def main(argv):
    seconds = float(argv[1])
    runs = {}
    for line in open(argv[2]):
        timer, cats, ns, wakeups, rss = line.split()
        runs.setdefault(timer, {})[int(cats)] = (int(ns), int(wakeups), int(rss))
    print()
    print("%-22s %16s %12s %8s" % ("", "CPU % of a core", "wake-ups/s", "RSS MB"))
    verdicts = []
    for timer, by_cats in runs.items():
        many = max(by_cats)
        for cats in sorted(by_cats, reverse=True):
            ns, wakeups, rss = by_cats[cats]
            label = "Timer=%s, Cats=%d" % (timer, cats)
            print("%-22s %16.3f %12.1f %8.1f" % (label, 100.0 * ns / 1e9 / seconds, wakeups / seconds,
                                                 rss / 1024.0))
        one = by_cats.get(1)
        if one is None or many == 1:
            continue
        ratio = lambda k: by_cats[many][k] / one[k] if one[k] else float("inf")
        verdicts.append((timer, many, ratio(0), ratio(1), ratio(2)))
    print()
    verdict = lambda ok: "met" if ok else "MISSED"
    for timer, many, cpu, wakeups, rss in verdicts:
        print("Timer=%s, %d cats / 1: CPU %.2f (at most 3: %s), wake-ups %.2f (at most 1.3: %s), "
              "RSS %.2f (at most 1.3: %s)" % (timer, many, cpu, verdict(cpu <= 3), wakeups,
                                               verdict(wakeups <= 1.3), rss, verdict(rss <= 1.3)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
