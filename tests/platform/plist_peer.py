#!/usr/bin/env python3
"""Python's plistlib as an independent peer for the property list conformance tests.

    plist_peer.py load FILE...     print a JSON array: each FILE (binary or XML) as tagged JSON,
                                   or {"error": message} for a file plistlib cannot read
    plist_peer.py dump MANIFEST    write the plists a JSON manifest lists as
                                   [[format, tagged value, output path], ...] (format: xml, binary)

Tagged JSON keeps what JSON alone would lose: {"t": type, "v": value}, with integers as decimal
strings, reals and dates as the hex of their big-endian IEEE 754 double (dates in seconds since
2001-01-01), data as base64 and dictionaries as a list of [key, value] pairs in file order.
Everything goes through one process because starting Python costs more than the work.
"""

import base64
import datetime
import json
import plistlib
import struct
import sys

REFERENCE = datetime.datetime(2001, 1, 1)


def double_hex(value):
    return struct.pack(">d", value).hex()


def from_double_hex(text):
    return struct.unpack(">d", bytes.fromhex(text))[0]


def tag(value):
    if value is None:
        return {"t": "null"}
    if isinstance(value, bool):
        return {"t": "bool", "v": value}
    if isinstance(value, int):
        return {"t": "int", "v": str(value)}
    if isinstance(value, float):
        return {"t": "real", "v": double_hex(value)}
    if isinstance(value, str):
        return {"t": "string", "v": value}
    if isinstance(value, datetime.datetime):
        return {"t": "date", "v": double_hex((value - REFERENCE).total_seconds())}
    if isinstance(value, (bytes, bytearray)):
        return {"t": "data", "v": base64.b64encode(value).decode("ascii")}
    if isinstance(value, plistlib.UID):
        return {"t": "uid", "v": str(value.data)}
    if isinstance(value, list):
        return {"t": "array", "v": [tag(item) for item in value]}
    if isinstance(value, dict):
        return {"t": "dict", "v": [[key, tag(item)] for key, item in value.items()]}
    raise TypeError("unexpected type %r" % type(value))


def untag(node):
    kind, value = node["t"], node.get("v")
    if kind == "null":
        return None
    if kind == "bool":
        return value
    if kind == "int":
        return int(value)
    if kind == "real":
        return from_double_hex(value)
    if kind == "string":
        return value
    if kind == "date":
        return REFERENCE + datetime.timedelta(seconds=from_double_hex(value))
    if kind == "data":
        return base64.b64decode(value)
    if kind == "uid":
        return plistlib.UID(int(value))
    if kind == "array":
        return [untag(item) for item in value]
    if kind == "dict":
        return {key: untag(item) for key, item in value}
    raise ValueError("unknown tag %r" % kind)


def load(path):
    try:
        with open(path, "rb") as f:
            return tag(plistlib.load(f, dict_type=dict))
    except Exception as error:  # reported per file, so one failure does not hide the others
        return {"error": "%s: %s" % (type(error).__name__, error)}


def dump(manifest):
    with open(manifest, "r", encoding="utf-8") as f:
        jobs = json.load(f)
    for fmt, value, path in jobs:
        with open(path, "wb") as out:
            plistlib.dump(untag(value), out, sort_keys=False,
                          fmt={"xml": plistlib.FMT_XML, "binary": plistlib.FMT_BINARY}[fmt])


def main(argv):
    if len(argv) >= 2 and argv[1] == "load":
        json.dump([load(path) for path in argv[2:]], sys.stdout, ensure_ascii=False)
        return 0
    if len(argv) == 3 and argv[1] == "dump":
        dump(argv[2])
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
