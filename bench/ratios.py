#!/usr/bin/env python3
"""Prints the ratios of a scribolant_bench run (its JSON output) and whether each target is met.

Each time is the best of the run's repetitions: the machine's other load only ever adds time.
"""
import json
import sys


def load(path):
    with open(path) as f:
        data = json.load(f)
    times, counters = {}, {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        name = b.get("run_name", b["name"])
        time = b["real_time"]  # the unit is the same for every benchmark: ns
        if name not in times or time < times[name]:
            times[name] = time
            counters[name] = {k: v for k, v in b.items() if k.endswith("_bytes")}
    return times, counters


def main():
    times, counters = load(sys.argv[1])
    t = times.get
    results = []

    def check(label, ok):
        results.append(("met    " if ok else "NOT MET") + "  " + label)

    def fmt(x):
        return "   -  " if x is None else f"{x:6.2f}"

    def ratio(a, b):
        return None if t(a) is None or t(b) is None else t(a) / t(b)

    counts = [0, 1, 10, 100, 1000]
    print("Repaint, N captions              " + "".join(f"{'N=' + str(n):>8}" for n in counts))
    rows = [  # label, numerator, denominator
        ("RedrawAll / naive QPainter floor", "RedrawAll", "Floor_NaiveRepaint"),
        ("peer / RedrawAll (speed-up)", "Peer_GraphicsScene", "RedrawAll"),
        ("uncached text / naive floor", "RedrawAll_Uncached", "Floor_NaiveRepaint"),
        ("peer / naive floor", "Peer_GraphicsScene", "Floor_NaiveRepaint"),
    ]
    for label, a, b in rows:
        print(f"  {label:<32}" + "".join(f"  {fmt(ratio(f'{a}/{n}', f'{b}/{n}'))}" for n in counts))

    print()
    print("Drag step / fillRect floor        N=1  N=1000  N=1000/N=1")
    for label, name in [("amMove", "DragStep_Move"), ("amCreate", "DragStep_Create")]:
        one, many = ratio(f"{name}/1", "Floor_DragStep"), ratio(f"{name}/1000", "Floor_DragStep")
        across = ratio(f"{name}/1000", f"{name}/1")
        print(f"  {label:<30}{fmt(one)}  {fmt(many)}  {fmt(across)}")
        check(f"{label} drag step <= 2 x fillRect floor",
              one is not None and many is not None and max(one, many) <= 2.0)
        check(f"{label} drag step N=1000 within 10 % of N=1",
              across is not None and abs(across - 1) <= 0.10)
    label_ratio = ratio("DragStep_MoveWithLabel/1", "Floor_DragStep")
    print(f"  {'amMove, position label shown':<30}{fmt(label_ratio)}"
          "   (the label's text is set on each move)")

    print()
    print("Operations with 10 captions / naive floor at N=10")
    for label, name in [("placing release (draws 11)", "PlacingRelease/10"),
                        ("SetSelectedText (new text)", "SetSelectedText/10"),
                        ("DeleteShape(0) (draws 9)", "DeleteShape0/10")]:
        print(f"  {label:<32}{fmt(ratio(name, 'Floor_NaiveRepaint/10'))}")

    mem = next((c for name, c in counters.items() if name.startswith("Memory/10000")), {})
    print()
    if mem:
        rss, heap = mem.get("rss_bytes", 0) / 1e6, mem.get("heap_bytes", 0) / 1e6
        print("Memory of 10,000 captions over the empty component: "
              f"resident {rss:.1f} MB, heap {heap:.1f} MB")
        check("10,000 captions within 10 MB", rss <= 10.0)

    for n in counts:
        r = ratio(f"RedrawAll/{n}", f"Floor_NaiveRepaint/{n}")
        check(f"RedrawAll <= 1.05 x naive floor, N={n}", r is not None and r <= 1.05)
    for n in [10, 100, 1000]:
        r = ratio(f"Peer_GraphicsScene/{n}", f"RedrawAll/{n}")
        check(f"RedrawAll >= 1.2 x faster than the peer, N={n}", r is not None and r >= 1.2)
        r = ratio(f"RedrawAll/{n}", f"Floor_NaiveRepaint/{n}")
        check(f"RedrawAll <= 0.8 x naive floor with kept glyphs, N={n}", r is not None and r <= 0.8)

    print()
    print("Targets")
    for line in results:
        print("  " + line)


if __name__ == "__main__":
    main()
