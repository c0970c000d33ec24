#!/usr/bin/env python3
"""Prints the ratios of a scribolant_bench run (its JSON output) and whether each target is met.

The cases of a group ran interleaved, round by round; a ratio of two cases is taken in each round
(both timed moments apart, under the same load) and the median of the rounds is reported.

    ratios.py bench.json             the table and the targets
    ratios.py bench.json --markdown  the same figures as Markdown tables, for the README
"""
import json
import statistics
import sys

COUNTS = [0, 1, 10, 100, 1000, 10000, 100000]
PICTURES = ["300x225", "1920x1080"]
TEXTS = ["distinct", "repeated"]
PEERS = [("image per caption", "Peer_Images"), ("QStaticText", "Peer_StaticText"),
         ("cached scene", "Peer_SceneCached"), ("QGraphicsScene", "Peer_Scene")]


class Run:
    def __init__(self, path):
        with open(path) as f:
            data = json.load(f)
        self.groups = {g["name"]: g for g in data["groups"]}
        self.context = data.get("context", {})

    def ratio(self, group, a, b, scale=1.0):
        """Median over the rounds of a / b (times scale), or None."""
        g = self.groups.get(group)
        if not g or a not in g["cases"] or b not in g["cases"]:
            return None
        pairs = [x / y for x, y in zip(g["cases"][a], g["cases"][b]) if x and y]
        return statistics.median(pairs) * scale if pairs else None

    def counter(self, group, name):
        g = self.groups.get(group)
        return None if not g else g["counters"].get(name)


def repaint(picture, texts, n):
    return f"repaint {picture} {texts} N={n}"


def fmt(x, width=7):
    return f"{'-':>{width}}" if x is None else f"{x:{width}.2f}"


def rows_for(run, picture, texts):
    """(label, [ratio per N]) for one picture and one kind of text."""
    rows = []

    def row(label, a, b):
        rows.append((label, [run.ratio(repaint(picture, texts, n), a, b) for n in COUNTS]))

    for label, peer in PEERS:
        row(f"RedrawAll / {label} peer", "RedrawAll", peer)
    row("RedrawAll, whole copy / image peer", "RedrawAll_WholeCopy", "Peer_Images")
    row("RedrawAll / kernel limit", "RedrawAll", "Floor_Limit")
    row("RedrawAll / blend floor", "RedrawAll", "Floor_Blend")
    row("RedrawAll, whole copy / blend floor", "RedrawAll_WholeCopy", "Floor_Blend")
    row("RedrawAll / naive QPainter floor", "RedrawAll", "Floor_Naive")
    row("image peer / blend floor", "Peer_Images", "Floor_Blend")
    for label, case in [("image peer", "Peer_Images"), ("cached scene", "Peer_SceneCached"),
                        ("whole copy", "RedrawAll_WholeCopy")]:
        rows.append((f"{label}: px unlike Qt's / caption",
                     [run.counter(repaint(picture, texts, n), "differing_pixels_per_caption/" + case)
                      for n in COUNTS]))
    return rows


def per_caption(run, picture, texts):
    """RedrawAll's cost per caption at N = 100,000 over its cost at N = 1,000."""
    return run.ratio(repaint(picture, texts, 100000), "RedrawAll", "RedrawAll@1000", 1000 / 100000)


def per_caption_alone(run, picture):
    """The same, each N the only scene of its own process (distinct texts)."""
    return run.ratio(f"alone {picture} distinct", "RedrawAll/100000", "RedrawAll/1000",
                     1000 / 100000)


def fallbacks(run, picture, texts):
    return [run.counter(repaint(picture, texts, n), "fallback_share") for n in COUNTS]


def main():
    run = Run(sys.argv[1])
    markdown = "--markdown" in sys.argv[2:]
    results = []

    def check(label, value, limit, below=True):
        bound = f"({'<=' if below else '>='} {limit})"
        if value is None:  # a filtered run did not measure it
            results.append(f"not run  {label}")
            return
        ok = value <= limit if below else value >= limit
        results.append(f"{'met    ' if ok else 'NOT MET'}  {label}: {value:.2f} {bound}")

    header = "".join(f"{'N=' + format(n, ','):>10}" for n in COUNTS)
    for picture in PICTURES:
        for texts in TEXTS:
            rows = rows_for(run, picture, texts)
            if markdown:
                print(f"\n**{picture}, {texts} texts**\n")
                print("| ratio | " + " | ".join(f"{n:,}" for n in COUNTS) + " |")
                print("|---|" + "---|" * len(COUNTS))
                for label, values in rows:
                    print(f"| {label} | " + " | ".join(fmt(v, 0) for v in values) + " |")
            else:
                print(f"Repaint, {picture}, {texts} texts".ljust(42) + header)
                for label, values in rows:
                    print(f"  {label:<40}" + "".join(f"   {fmt(v)}" for v in values))
                share = fallbacks(run, picture, texts)
                if any(s is not None for s in share):
                    print(f"  {'text draws by drawText (share)':<40}" +
                          "".join(f"   {fmt(v)}" for v in share))
                print()

    print()
    print("Cost per caption of RedrawAll, N=100,000 / N=1,000:  " + "   ".join(
        f"{p} {t} {fmt(per_caption(run, p, t), 0)}" for p in PICTURES for t in TEXTS))
    print("The same, each N alone in its own process (distinct texts):  " + "   ".join(
        f"{p} {fmt(per_caption_alone(run, p), 0)}" for p in PICTURES))
    heap = run.counter("memory", "heap_bytes_per_caption")
    captions = run.counter("memory", "captions")
    if heap is not None:
        print(f"Memory per caption ({captions:,.0f} distinct captions drawn): {heap:.0f} bytes of heap")
    share = [s for p in PICTURES for t in TEXTS for s in fallbacks(run, p, t) if s is not None]
    if not share:
        print("Text draws that fall back to drawText: the text path keeps no count")
    else:
        print(f"Text draws that fall back to drawText: at most {max(share):.1%} of a repaint's")
    print(f"Blend floor instructions: {run.context.get('blend_instructions', '?')}; the project's "
          f"kernel: {run.context.get('kernel_instructions', '?')}")
    print(f"Processor: {run.context.get('cpu_model', '?')}; instruction sets: "
          f"{run.context.get('cpu_instructions', '?')}")

    print()
    screen = run.ratio("screen", "DragStep_Screen/3840x2160", "DragStep_Screen/300x225")
    whole = run.ratio("screen", "WholeRepaint/3840x2160", "DragStep_Screen/3840x2160")
    small = run.counter("screen", "painted_small")
    big = run.counter("screen", "painted_4k")
    print("On screen, a drag step with the control's repaint:")
    print(f"  3840x2160 / 300x225                      {fmt(screen)}")
    print(f"  whole-control repaint / drag step, 4K   {fmt(whole)}")
    if small is not None and big is not None:
        print(f"  pixels painted per step: {small:,.0f} at 300x225, {big:,.0f} at 3840x2160")

    print()
    print("Drag step / fillRect floor        N=1  N=1000  N=1000/N=1")
    drag = {}
    for label, name in [("amMove", "DragStep_Move"), ("amCreate", "DragStep_Create")]:
        one = run.ratio("drag", f"{name}/1", "Floor_DragStep")
        many = run.ratio("drag", f"{name}/1000", "Floor_DragStep")
        across = run.ratio("drag", f"{name}/1000", f"{name}/1")
        drag[label] = (one, many, across)
        print(f"  {label:<30}{fmt(one)}  {fmt(many)}  {fmt(across)}")
    label_ratio = run.ratio("drag", "DragStep_MoveWithLabel/1", "Floor_DragStep")
    print(f"  {'amMove, position label shown':<30}{fmt(label_ratio)}"
          "   (the label's text is set on each move)")

    print()
    print("Operations with 10 captions / naive floor at N=10")
    for label, name in [("placing release (draws 11)", "PlacingRelease/10"),
                        ("SetSelectedText (new text)", "SetSelectedText/10"),
                        ("DeleteShape(0) (draws 9)", "DeleteShape0/10")]:
        print(f"  {label:<32}{fmt(run.ratio('operations', name, 'Floor_Naive'))}")

    print()
    new_text = run.ratio("new text N=10", "PlacingRelease_NewText/10", "Peer_NewLayer/10")
    print("A caption placed with a new text, N=10 / the image peer's new layer and repaint: "
          + fmt(new_text, 0))

    print()
    print("One repaint per action (300x225)        N=10  N=1000  N=10000")
    once = {}
    for label, a, b in [("RedrawAll again / whole repaint", "RedrawAll_Again", "RedrawAll_Whole"),
                        ("SetText / whole repaint", "SetText", "RedrawAll_Whole"),
                        ("DeleteSelected / DeleteShape", "DeleteSelected", "DeleteShape_Selected")]:
        once[a] = [run.ratio(f"one repaint N={n}", f"{a}/{n}", f"{b}/{n}") for n in (10, 1000, 10000)]
        print(f"  {label:<38}" + "".join(fmt(v) for v in once[a]))

    print()
    print("Undo step, 100,000 captions / 10 captions")
    undo = {}
    for label, name in [("a nudge undone and redone (history)", "UndoStep_Nudge"),
                        ("a deletion in the middle undone and redone", "UndoStep_DeleteInTheMiddle"),
                        ("Undo() and Redo() with their repaints", "Undo_Public"),
                        ("two repaints alone", "RedrawAll_Twice")]:
        undo[name] = run.ratio("undo", f"{name}/100000", f"{name}/10")
        print(f"  {label:<44}{fmt(undo[name])}")

    print()
    print("Restyle, 100,000 captions / 10 captions")
    for label, name in [("SetSelectedFont() with its repaint", "RestyleSelected"),
                        ("a repaint of everything alone", "RedrawAll_Once")]:
        print(f"  {label:<44}{fmt(run.ratio('restyle', f'{name}/100000', f'{name}/10'))}")
    print(f"  {'restyle / repaint of everything, 100,000':<44}"
          f"{fmt(run.ratio('restyle', 'RestyleSelected/100000', 'RedrawAll_Once/100000'))}")

    print()
    print("Copy of a 1920x1080 picture / the same between buffers at one page offset")
    print("                                     whole   rows")
    copies = {}
    for label, name in [("two bitmaps allocated in turn", "Bitmaps"),
                        ("destination 16 bytes on", "Offset16"),
                        ("two QImages allocated in turn", "QImages")]:
        copies[name] = [run.ratio("copy", f"Copy_{name}/{kind}", f"Copy_Offset0/{kind}")
                        for kind in ("whole", "rows")]
        print(f"  {label:<32}" + "".join(f"  {fmt(v)}" for v in copies[name]))
    offsets = [run.counter("copy", k) for k in ("bitmap_page_offset", "qimage_page_offset")]
    if None not in offsets:
        print(f"  destination - source modulo 4096: bitmaps {offsets[0]:.0f}, "
              f"QImages {offsets[1]:.0f}")

    # The targets. Distinct texts are the normal case: users type different words.
    for n in [10, 100, 1000, 10000]:
        for label, peer in PEERS:
            check(f"RedrawAll <= 1.0 x {label} peer, 300x225, N={n:,}",
                  run.ratio(repaint("300x225", "distinct", n), "RedrawAll", peer), 1.0)
    for label, peer in PEERS:
        check(f"RedrawAll <= 1.0 x {label} peer, 1920x1080, N=1,000",
              run.ratio(repaint("1920x1080", "distinct", 1000), "RedrawAll", peer), 1.0)
    for n in [100, 1000]:
        check(f"RedrawAll <= 1.3 x blend floor, 300x225, N={n:,}",
              run.ratio(repaint("300x225", "distinct", n), "RedrawAll", "Floor_Blend"), 1.3)
    for n in [1000, 10000, 100000]:
        check(f"RedrawAll <= 1.3 x kernel limit, 300x225, N={n:,}",
              run.ratio(repaint("300x225", "distinct", n), "RedrawAll", "Floor_Limit"), 1.3)
    check("cost per caption, N=100,000 <= 1.2 x N=1,000 (300x225)",
          per_caption(run, "300x225", "distinct"), 1.2)
    check("cost per caption, N=100,000 <= 1.2 x N=1,000, each alone in its process (300x225)",
          per_caption_alone(run, "300x225"), 1.2)
    check("memory per caption <= 700 bytes", heap, 700)
    for i, n in enumerate((10, 1000, 10000)):
        check(f"RedrawAll with nothing to change <= 0.05 x whole repaint, N={n:,}",
              once["RedrawAll_Again"][i], 0.05)
        check(f"SetText <= 0.05 x whole repaint, N={n:,}", once["SetText"][i], 0.05)
        check(f"DeleteSelected <= 1.05 x DeleteShape, N={n:,}", once["DeleteSelected"][i], 1.05)
    check("new text placed <= 1.0 x image peer's new layer and repaint, N=10", new_text, 1.0)
    check("undo step (history), 100,000 / 10 captions <= 1.2", undo["UndoStep_Nudge"], 1.2)
    check("drag step on screen, 3840x2160 <= 2 x 300x225", screen, 2.0)
    for kind, value in zip(("whole", "rows"), copies["Bitmaps"]):
        check(f"copy between bitmaps allocated in turn ({kind}) <= 1.2 x aligned", value, 1.2)
    for label, (one, many, across) in drag.items():
        check(f"{label} drag step <= 2 x fillRect floor",
              None if one is None or many is None else max(one, many), 2.0)
        check(f"{label} drag step, N=1000 / N=1 within 10 %",
              None if across is None else abs(across - 1), 0.10)
    for n in [0, 1, 10, 100, 1000]:
        check(f"RedrawAll <= 1.05 x naive floor, 300x225, N={n:,}",
              run.ratio(repaint("300x225", "distinct", n), "RedrawAll", "Floor_Naive"), 1.05)

    if not markdown:
        print()
        print("Targets")
        for line in results:
            print("  " + line)


if __name__ == "__main__":
    main()
