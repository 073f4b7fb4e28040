#!/usr/bin/env python3
"""Reads a coverage build's counts and lists the game's functions that never ran.

    reach_report.py BUILD SRC EXPECTED [--draft FILE]

BUILD is the coverage build folder (its .gcno and .gcda files), SRC the source
folder whose functions count (src), EXPECTED the list of functions that rightly
never run. Prints ran / all by folder and how many names each of the list's reasons
holds, then every function that never ran and is not on the list, every
listed one that ran and every listed one that is gone, each in the list's own
form ("file<TAB>function" under a "# folder" comment), ready to paste under a
reason or to find and delete. Exit 1 when any is found, or when a name is
listed twice.
--draft writes the never-run functions in the list's form, each under the
reason the list gives it or under "## (no reason yet)", to start a new list from.

The list: "## reason" lines open a group; each line after one names a function
as "file<TAB>function", the function as this report prints it.
"""
import collections
import concurrent.futures
import json
import os
import re
import subprocess
import sys

import reach_list

def gcov_json(build, notes):
    """The gcov JSON records of a batch of .gcno files."""
    out = subprocess.run(["gcov", "--json-format", "--stdout"] + notes, cwd=build, capture_output=True,
                         text=True, check=False).stdout
    return [json.loads(line) for line in out.splitlines() if line.startswith("{")]


def collect(build, src):
    """{(file, function): ran} over every object of the source folder."""
    src_abs = os.path.realpath(src)
    notes = []
    for folder, _, files in os.walk(os.path.join(build, "src")):
        notes += [os.path.realpath(os.path.join(folder, f)) for f in files if f.endswith(".gcno")]
    batches = [notes[i:i + 16] for i in range(0, len(notes), 16)]
    ran = {}
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        for records in pool.map(lambda b: gcov_json(build, b), batches):
            for record in records:
                cwd = record.get("current_working_directory", build)
                for f in record["files"]:
                    path = os.path.realpath(os.path.join(cwd, f["file"]))
                    if not path.startswith(src_abs + os.sep):
                        continue
                    rel = os.path.relpath(path, os.path.dirname(src_abs))
                    for fn in f["functions"]:
                        key = (rel, reach_list.simple_name(fn["demangled_name"]))
                        ran[key] = ran.get(key, False) or fn["execution_count"] > 0
    return ran


def read_expected(path):
    """{(file, function): reason} from the list, in the list's order."""
    try:
        return {(file, function): reason for _, file, function, reason in reach_list.read(path)}
    except reach_list.ListError as e:
        sys.exit(str(e))


def folder_of(file):
    parts = file.split("/")
    return "/".join(parts[:2]) if len(parts) > 2 else parts[0]


def main():
    args = sys.argv[1:]
    draft = None
    if "--draft" in args:
        i = args.index("--draft")
        draft = args[i + 1]
        del args[i:i + 2]
    if len(args) != 3:
        sys.exit(__doc__)
    build, src, expected_path = args
    ran = collect(build, src)
    if not ran:
        sys.exit("reach: no coverage notes found in " + build)
    expected = read_expected(expected_path) if os.path.exists(expected_path) else {}

    by_folder = collections.defaultdict(lambda: [0, 0])
    for (file, _), r in ran.items():
        by_folder[folder_of(file)][1] += 1
        by_folder[folder_of(file)][0] += r
    total_ran = sum(r for r in ran.values())
    print(f"functions that ran, by folder ({total_ran} of {len(ran)} in all, "
          f"{100.0 * total_ran / len(ran):.1f} %):")
    for folder in sorted(by_folder):
        n_ran, n_all = by_folder[folder]
        print(f"  {folder:<16} {n_ran:5d} / {n_all:5d}  {100.0 * n_ran / n_all:5.1f} %")

    never = sorted(k for k, r in ran.items() if not r)
    with open(os.path.join(build, "never_ran.txt"), "w", encoding="utf-8") as f:
        for file, function in never:
            f.write(f"{file}\t{function}\n")
    unexpected = [k for k in never if k not in expected]
    stale = sorted(k for k in expected if ran.get(k))
    gone = sorted(k for k in expected if k not in ran)
    print(f"never ran: {len(never)}; named in {expected_path}: {len(expected)} "
          f"(the whole list: {os.path.join(build, 'never_ran.txt')})")
    print("names by reason:")
    for reason, n in collections.Counter(expected.values()).items():
        print(f"  {n:5d}  {reason}")

    if draft:
        groups = collections.defaultdict(list)
        for k in never:
            groups[expected.get(k, "(no reason yet)")].append(k)
        with open(draft, "w", encoding="utf-8") as f:
            for reason in sorted(groups, key=lambda r: (r == "(no reason yet)", r)):
                f.write(f"\n## {reason}\n")
                for file, function in groups[reason]:
                    f.write(f"{file}\t{function}\n")
        print(f"draft list written to {draft}")

    for title, keys in (("never ran and not on the list", unexpected),
                        ("on the list but ran (take it off)", stale),
                        ("on the list but no longer in the code (take it off)", gone)):
        if not keys:
            continue
        print(f"\n{title}: {len(keys)}")
        last = None
        for file, function in keys:
            if folder_of(file) != last:
                last = folder_of(file)
                print(f"# {last}")
            print(f"{file}\t{function}")
    return 1 if unexpected or stale or gone else 0


if __name__ == "__main__":
    sys.exit(main())
