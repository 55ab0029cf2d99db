#!/usr/bin/env python3
"""Runs every benchmark program of a Release build on generated books of several sizes and prints one
table (figure, book size, median, aim), then writes the same as JSON for comparisons between commits.

Programs that run on a generated book say so in their output's context ("movements"); they run once
per size, the others once. book_report runs as a whole process on generated ledger files, for its
wall time and its peak resident memory."""

import argparse
import datetime
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
UNITS_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
STANDARD_KEYS = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
    "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit", "aggregate_name",
    "aggregate_unit", "error_occurred", "error_message", "label",
}


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build", type=Path, help="the Release build folder")
    parser.add_argument("--sizes", default="10000,100000,1000000",
                        help="book sizes, comma-separated (default: %(default)s)")
    parser.add_argument("--programs", default="",
                        help="only these programs, comma-separated (engines,ledger,...; book_report)")
    parser.add_argument("--json", type=Path, default=ROOT / "build" / "bench.json")
    return parser.parse_args()


def load_aims():
    aims = []
    for line in (ROOT / "bench" / "aims.tsv").read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        program, benchmark, size, measure, limit, unit, issue, what = line.split("\t")
        aims.append({
            "program": program, "benchmark": benchmark, "movements": None if size == "-" else int(size),
            "measure": measure, "limit": float(limit), "unit": unit, "issue": int(issue), "what": what,
        })
    return aims


def settings_for(size):
    # The largest book gets few, short repetitions: some figures take seconds there.
    if size is not None and size >= 1_000_000:
        return ["--benchmark_repetitions=3", "--benchmark_min_time=0.01"]
    return ["--benchmark_repetitions=5", "--benchmark_min_time=0.1"]


# Programs measured as a screen-reader user runs the window: on an X display with the accessibility bus
# and a listening client, which bench/screen_reader_session.py gives them.
SCREEN_READER_PROGRAMS = {"window_with_screen_reader"}


def run_program(path, size, settings):
    """Runs one program; returns (context, medians by benchmark name) or raises RuntimeError."""
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
        out_path = Path(out.name)
    try:
        command = [str(path), f"--movements={size}", f"--benchmark_out={out_path}", "--benchmark_out_format=json",
                   "--benchmark_report_aggregates_only=true", *settings]
        if path.name.removeprefix("bench_") in SCREEN_READER_PROGRAMS:
            command = ["/usr/bin/python3", str(ROOT / "bench" / "screen_reader_session.py"), *command]
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"{path.name} exited with {done.returncode}: {done.stderr.strip()[-400:]}")
        report = json.loads(out_path.read_text(encoding="utf-8"))
    finally:
        out_path.unlink(missing_ok=True)
    medians = {}
    for entry in report.get("benchmarks", []):
        # A benchmark run a fixed number of times is named "BM_X/iterations:N"; its aims name "BM_X".
        name = re.sub(r"/iterations:\d+$", "", entry.get("run_name", entry["name"]))
        if entry.get("error_occurred"):
            medians[name] = {"error": entry.get("error_message", "error")}
            continue
        single = entry.get("run_type") == "iteration" and entry.get("repetitions", 1) <= 1
        if not single and entry.get("aggregate_name") != "median":
            continue
        figure = {"time_ns": entry["real_time"] * UNITS_NS[entry["time_unit"]]}
        figure["counters"] = {k: v for k, v in entry.items() if k not in STANDARD_KEYS and isinstance(v, (int, float))}
        medians[name] = figure
    return report.get("context", {}), medians


def book_report_figures(build, sizes, work):
    """Wall time (median of three) and peak resident memory of book_report on generated books."""
    program = build / "bench" / "book_report"
    figures = []
    for size in sizes:
        book = work / f"book-{size}.json"
        subprocess.run([str(program), "--generate", str(size), str(book)], check=True)
        walls, peaks = [], []
        for _ in range(3):
            start = time.perf_counter()
            child = subprocess.Popen([str(program), str(book), "--zone", "Europe/Rome"], stdout=subprocess.DEVNULL)
            _, status, usage = os.wait4(child.pid, 0)
            walls.append((time.perf_counter() - start) * 1e9)
            peaks.append(usage.ru_maxrss / 1024)  # KiB -> MiB
            child.returncode = os.waitstatus_to_exitcode(status)
            if child.returncode != 0:
                raise RuntimeError(f"book_report exited with {child.returncode} on {book}")
        figures.append({"program": "book_report", "benchmark": "whole process", "movements": size,
                        "time_ns": statistics.median(walls),
                        "counters": {"peakRSS_MiB": max(peaks), "fileMB": book.stat().st_size / 1e6}})
        book.unlink()
    return figures


def time_text(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}" if ns / scale < 100 else f"{ns / scale:.0f} {unit}"
    return f"{ns:.3g} ns"


def value_of(figure, aim):
    if aim["measure"] == "time":
        return figure.get("time_ns", 0) / UNITS_NS[aim["unit"]] if "time_ns" in figure else None
    return figure.get("counters", {}).get(aim["measure"])


def main():
    args = parse_args()
    sizes = [int(s) for s in args.sizes.split(",") if s]
    wanted = {p for p in args.programs.split(",") if p}
    aims = load_aims()
    programs = sorted(p for p in (args.build / "bench").glob("bench_*") if p.is_file() and os.access(p, os.X_OK))
    figures, failures, load = [], [], []
    started = time.monotonic()
    for path in programs:
        name = path.name.removeprefix("bench_")
        if wanted and name not in wanted:
            continue
        for index, size in enumerate(sizes):
            print(f"running {path.name} --movements={size}", file=sys.stderr, flush=True)
            try:
                context, medians = run_program(path, size, settings_for(size))
            except RuntimeError as error:
                failures.append(str(error))
                print(f"  failed: {error}", file=sys.stderr)
                continue
            load.extend(context.get("load_avg", [])[:1])
            sized = "movements" in context
            for bench, figure in medians.items():
                figures.append({"program": name, "benchmark": bench, "movements": size if sized else None, **figure})
            if not sized:
                break
    if not wanted or "book_report" in wanted:
        print("running book_report as a whole process", file=sys.stderr, flush=True)
        with tempfile.TemporaryDirectory(prefix="orvanta-bench-") as work:
            try:
                figures.extend(book_report_figures(args.build, sizes, Path(work)))
            except (RuntimeError, subprocess.CalledProcessError) as error:
                failures.append(str(error))

    # The table: every figure, its aim where an issue set one.
    rows = [("figure", "book", "median", "aim", "")]
    missed, unmeasured = [], []
    for figure in figures:
        if "error" in figure:
            failures.append(f"{figure['program']}/{figure['benchmark']}: {figure['error']}")
            continue
        book = f"{figure['movements']:,}" if figure["movements"] else "-"
        label = f"{figure['program']}/{figure['benchmark']}"
        matching = [a for a in aims if a["program"] == figure["program"] and a["benchmark"] == figure["benchmark"]
                    and (a["movements"] is None or a["movements"] == figure["movements"])]
        figure["aims"] = []
        time_aims = [a for a in matching if a["measure"] == "time"]
        shown_aim, verdict = "", ""
        for aim in time_aims:
            met = value_of(figure, aim) < aim["limit"]
            figure["aims"].append({**aim, "met": met})
            shown_aim = f"< {aim['limit']:g} {aim['unit'].replace('us', 'µs')} (#{aim['issue']})"
            verdict = "ok" if met else "MISSED"
            if not met:
                missed.append(f"{label} on {book}: {time_text(figure['time_ns'])}, aim {shown_aim}")
        rows.append((label, book, time_text(figure["time_ns"]), shown_aim, verdict))
        for aim in (a for a in matching if a["measure"] != "time"):
            value = value_of(figure, aim)
            if value is None:
                continue
            met = value < aim["limit"]
            figure["aims"].append({**aim, "met": met})
            text = f"< {aim['limit']:g} {aim['unit']} (#{aim['issue']})"
            rows.append((f"{label} {aim['measure']}", book, f"{value:.1f} {aim['unit']}", text, "ok" if met else "MISSED"))
            if not met:
                missed.append(f"{label} {aim['measure']} on {book}: {value:.1f} {aim['unit']}, aim {text}")
        if figure["program"] == "book_report":
            peak = figure["counters"]["peakRSS_MiB"]
            rows.append((f"{label} peak memory", book, f"{peak:.0f} MiB", "", ""))
    measured = {(f["program"], f["benchmark"], f["movements"]) for f in figures if "error" not in f}
    for aim in aims:
        if wanted and aim["program"] not in wanted:
            continue
        if not any(m[:2] == (aim["program"], aim["benchmark"]) and aim["movements"] in (None, m[2]) for m in measured):
            unmeasured.append(f"{aim['program']}/{aim['benchmark']} ({aim['what']}, #{aim['issue']})")

    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    for i, row in enumerate(rows):
        print("  ".join(cell.ljust(widths[c]) if c != 2 else cell.rjust(widths[c]) for c, cell in enumerate(row)).rstrip())
        if i == 0:
            print("  ".join("-" * w for w in widths))
    print()
    print(f"{len(figures)} figures in {time.monotonic() - started:.0f} s; load average during the run "
          f"{min(load, default=0):.1f}-{max(load, default=0):.1f} on {os.cpu_count()} cores")
    for title, items in (("Aims missed", missed), ("Aims without a figure", unmeasured), ("Failures", failures)):
        if items:
            print(f"{title}:")
            for item in items:
                print(f"  {item}")

    commit = subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--short", "HEAD"], capture_output=True, text=True)
    args.json.parent.mkdir(parents=True, exist_ok=True)
    args.json.write_text(json.dumps({
        "commit": commit.stdout.strip(),
        "date": datetime.datetime.now(datetime.timezone.utc).isoformat(timespec="seconds"),
        "cores": os.cpu_count(), "load_average": load, "sizes": sizes,
        "figures": figures, "missed": missed, "unmeasured": unmeasured, "failures": failures,
    }, indent=2) + "\n", encoding="utf-8")
    print(f"written {args.json}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
