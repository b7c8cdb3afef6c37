#!/usr/bin/env python3
"""Fails when a translation is not finished: lupdate reads the sources into a copy of each .ts file,
and every text without a translation, and every translation whose text is gone, is named.

Usage: check-translations.py --lupdate LUPDATE --source CHECKOUT --work FOLDER file.ts...
The .ts files themselves are left as they are; scripts/update-translations.sh refreshes them.
"""
import argparse
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET


def problems(ts_path):
    found = []
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "unfinished"
            source = message.findtext("source") or ""
            if kind == "unfinished":
                found.append(("no translation", name, source))
            elif kind in ("vanished", "obsolete"):
                found.append(("text gone", name, source))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("ts", nargs="+")
    args = parser.parse_args()

    os.makedirs(args.work, exist_ok=True)
    failed = False
    for ts in args.ts:
        copy = os.path.join(args.work, os.path.basename(ts))
        shutil.copyfile(ts, copy)
        run = subprocess.run([args.lupdate, "-silent", "-locations", "none",
                              os.path.join(args.source, "src"), "-ts", copy],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0:
            sys.stderr.write(run.stdout)
            sys.stderr.write(f"lupdate failed on {ts}\n")
            return 1
        found = problems(copy)
        for kind, context, source in found:
            sys.stderr.write(f"{os.path.basename(ts)}: {kind}: [{context}] {source!r}\n")
        if found:
            failed = True
            sys.stderr.write(f"{os.path.basename(ts)}: {len(found)} text(s) to translate or remove; "
                             "run scripts/update-translations.sh and translate them.\n")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
