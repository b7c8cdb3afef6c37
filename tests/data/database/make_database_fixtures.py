#!/usr/bin/env python3
"""Folder databases as the original platform writes them, put together by hand with plistlib.

The archives follow Foundation's NSKeyedArchiver layout object by object ("$archiver",
"$version" 100000, "$top" with "root", "$objects" starting with "$null", class descriptions with
"$classname"/"$classes", NSMutableArray "NS.objects", NSMutableDictionary "NS.keys"/"NS.objects",
NSDate "NS.time"), with the records "Folder" ("fink" alias bytes, "fdat", "fist", "full"),
"Rule" ("rdat") and "Item" ("idat"). Our own archiver has no part in making them.

    make_database_fixtures.py [OUTPUT_FOLDER]    (default: beside this script)

legacy.data holds four folders:
  1. /tmp/tidewick-fixture/Downloads – März   checked: two items (one above 2^63 bytes), an age rule
                                              and a name rule, "all rules"; its alias is an original
                                              alias record (version 2) carrying its POSIX path
  2. /Users/someone/Desktop/Ablage            never checked, no "fist"; alias unresolvable here
  3. /Users/someone/Ordner ünïcødé 日本        checked with no items, "any rule", moves to a folder,
                                              carries "busy", "cout" and "ckin" (not written by us)
  4. /Users/someone/Gone                      no "fink" at all
"""

import os
import plistlib
import struct
import sys

UID = plistlib.UID
ENCODE_BASE = 446547.23981


def encoded(unix_seconds):
    return ENCODE_BASE - unix_seconds


class Archive:
    def __init__(self):
        self.objects = ["$null"]
        self.classes = {}

    def add(self, value):
        self.objects.append(value)
        return UID(len(self.objects) - 1)

    def reserve(self):
        return self.add(None)

    def put(self, uid, value):
        self.objects[uid.data] = value
        return uid

    def cls(self, *classes):
        if classes not in self.classes:
            self.classes[classes] = self.add({"$classname": classes[0], "$classes": list(classes)})
        return self.classes[classes]

    def value(self, v):
        if isinstance(v, UID):
            return v
        if isinstance(v, dict):
            return self.dictionary(v)
        if isinstance(v, list):
            return self.array([self.value(x) for x in v])
        if isinstance(v, Date):
            uid = self.reserve()
            return self.put(uid, {"NS.time": v.since2001, "$class": self.cls("NSDate", "NSObject")})
        return self.add(v)

    def dictionary(self, d):
        uid = self.reserve()
        keys = [self.add(k) for k in d]
        values = [self.value(v) for v in d.values()]
        return self.put(uid, {"NS.keys": keys, "NS.objects": values,
                              "$class": self.cls("NSMutableDictionary", "NSDictionary", "NSObject")})

    def array(self, uids):
        uid = self.reserve()
        return self.put(uid, {"NS.objects": list(uids),
                              "$class": self.cls("NSMutableArray", "NSArray", "NSObject")})

    def record(self, name, keys):
        uid = self.reserve()
        value = {}
        for k, v in keys.items():
            value[k] = v if isinstance(v, (bytes, UID)) else self.value(v)
        value["$class"] = self.cls(name, "NSObject")
        return self.put(uid, value)

    def write(self, path, root):
        top = {"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": {"root": root},
               "$objects": self.objects}
        with open(path, "wb") as f:
            plistlib.dump(top, f, fmt=plistlib.FMT_BINARY, sort_keys=False)


class Date:
    def __init__(self, unix_seconds):
        self.since2001 = float(unix_seconds - 978307200)


def mac_alias(posix_path, volume="/"):
    """An alias record of version 2: 150 bytes of header, then tagged fields (18: POSIX path,
    19: the volume's mount point), ending with the tag -1."""
    head = bytearray(150)
    struct.pack_into(">H", head, 6, 2)
    head[10] = 12
    head[11:23] = b"Macintosh HD"
    tail = b""
    for tag, data in ((2, b"Macintosh HD:" + posix_path.encode("utf-8").replace(b"/", b":")),
                      (18, posix_path.encode("utf-8")), (19, volume.encode("utf-8"))):
        tail += struct.pack(">hH", tag, len(data)) + data + (b"\0" if len(data) % 2 else b"")
    tail += struct.pack(">hH", -1, 0)
    record = head + tail
    struct.pack_into(">H", record, 4, len(record))
    return bytes(record)


def rule_age(a, value, unit, on=True):
    return a.record("Rule", {"rdat": {"type": 0, "ison": on, "teve": value, "tune": unit,
                                      "name": "", "part": 0, "oppo": 0}})


def rule_name(a, name, part, oppo, on=True):
    return a.record("Rule", {"rdat": {"type": 1, "ison": on, "teve": 13.0, "tune": 3,
                                      "name": name, "part": part, "oppo": oppo}})


def item(a, path, fnum, size, hits, mdat):
    return a.record("Item", {"idat": {"path": path, "fnum": fnum, "size": size, "cdat": Date(mdat - 86400),
                                      "mdat": Date(mdat), "idat": Date(mdat + 3600), "hits": hits}})


def folder_data(path, name, **extra):
    data = {"loud": 0, "play": 0, "move": "", "slow": 0.0, "conf": False, "shit": False, "datf": False,
            "ison": True, "gran": 1, "path": path, "name": name, "type": encoded(1104537600.0), "once": True}
    data.update(extra)
    return data


def legacy(path):
    a = Archive()
    root = a.reserve()
    first = "/tmp/tidewick-fixture/Downloads – März"
    f1 = a.record("Folder", {
        "fink": mac_alias(first),
        "fdat": folder_data(first, "Downloads – März", loud=3, last=encoded(1175609100.0)),
        "fist": [item(a, first + "/setup.dmg", 4242, 18446744073709551615, 2, 1170000000),
                 item(a, first + "/Ünïcødé notes.txt", 4294967295, 12, 4294967295, 1175000000)],
        "full": [rule_age(a, 13.0, 3), rule_name(a, "keep", 0, 1)],
    })
    second = "/Users/someone/Desktop/Ablage"
    f2 = a.record("Folder", {
        "fink": mac_alias(second),
        "fdat": folder_data(second, "Ablage", once=False),
        "full": [rule_age(a, 2.5, 2)],
    })
    third = "/Users/someone/Ordner ünïcødé 日本"
    f3 = a.record("Folder", {
        "fink": mac_alias(third),
        "fdat": folder_data(third, "Ordner ünïcødé 日本", gran=0, play=2, move="/Users/someone/Old Stuff", loud=0,
                            last=encoded(1200000000.5), busy=12.5, cout=40, ckin=41),
        "fist": [],
        "full": [rule_name(a, ".tmp", 3, 0), rule_age(a, 1.0, 7, on=False)],
    })
    fourth = "/Users/someone/Gone"
    f4 = a.record("Folder", {
        "fdat": folder_data(fourth, "Gone"),
        "full": [rule_age(a, 0.0, 2)],
    })
    a.array([f1, f2, f3, f4], )
    # The root array was reserved first; make the array just built take its place.
    built = a.objects.pop()
    a.put(root, built)
    a.write(path, root)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    legacy(os.path.join(out, "legacy.data"))


if __name__ == "__main__":
    main()
