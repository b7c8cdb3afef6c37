#!/usr/bin/env python3
"""Hand-made keyed archives for tst_keyedarchive, in Foundation's NSKeyedArchiver layout.

Every archive here is put together object by object with plistlib alone, so the tests read files
that our own archiver had no part in making:

    "$archiver": "NSKeyedArchiver", "$version": 100000,
    "$top": {"root": UID}, "$objects": ["$null", ...]

Strings, numbers and data stand in "$objects" as they are; other objects are dictionaries with
"$class" referring to a class description {"$classname", "$classes"}.

    make_fixtures.py [OUTPUT_FOLDER]   writes the fixtures (default: beside this script)
    make_fixtures.py --describe FILE   prints the object graph of a keyed archive as JSON

The JSON of --describe is an independent reading of an archive that the tests compare with
what KeyedUnarchiver reads, and with what KeyedArchiver meant to write:

    nil -> null                       {"string": s}   {"bool": b}   {"int": "decimal"}
    {"real": x}   {"date": seconds since 2001}   {"data": base64}   {"array": [...]}
    {"dict": {key: ...}}   {"record": class name, "keys": {coder key: ...}}
"""

import base64
import json
import os
import plistlib
import sys

UID = plistlib.UID

ARRAY = ["NSMutableArray", "NSArray", "NSObject"]
DICTIONARY = ["NSMutableDictionary", "NSDictionary", "NSObject"]


class Archive:
    """The objects of one archive, added one at a time; add() answers the new object's UID."""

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

    def cls(self, classes):
        key = tuple(classes)
        if key not in self.classes:
            self.classes[key] = self.add({"$classname": classes[0], "$classes": list(classes)})
        return self.classes[key]

    # Each object takes its place before its class and parts, as Foundation numbers them, so the
    # first object made is the root at index 1.
    def record(self, name, keys, uid=None, classes=None):
        uid = uid if uid is not None else self.reserve()
        value = {"$class": self.cls(classes or [name, "NSObject"])}
        value.update(keys)
        return self.put(uid, value)

    def array(self, uids, classes=ARRAY, uid=None):
        uid = uid if uid is not None else self.reserve()
        return self.put(uid, {"$class": self.cls(classes), "NS.objects": list(uids)})

    def dictionary(self, pairs, classes=DICTIONARY):
        uid = self.reserve()
        keys = [self.string(k) for k, _ in pairs]
        values = [v for _, v in pairs]
        return self.put(uid, {"$class": self.cls(classes), "NS.keys": keys, "NS.objects": values})

    def string(self, text):
        # Equal strings are one object, as Foundation's constant strings are.
        for index, value in enumerate(self.objects):
            if index and type(value) is str and value == text:
                return UID(index)
        return self.add(text)

    def date(self, seconds):
        uid = self.reserve()
        return self.put(uid, {"$class": self.cls(["NSDate", "NSObject"]), "NS.time": float(seconds)})

    def instance(self, classes, keys):
        uid = self.reserve()
        value = {"$class": self.cls(classes)}
        value.update(keys)
        return self.put(uid, value)

    def plist(self, key="root", root=UID(1)):
        return {"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": {key: root},
                "$objects": self.objects}


def folders_archive():
    """A folder list: two folders with alias bytes, data dictionaries, items with dates and rules;
    one rule is shared by both folders, the second folder has no items yet."""
    a = Archive()
    root = a.reserve()
    first = a.reserve()
    second = a.reserve()
    a.array([first, second], uid=root)

    shared_rule = a.record("Rule", {"rdat": a.dictionary([
        ("name", a.string("Old downloads")), ("type", a.add(0)), ("tune", a.add(3)),
        ("teve", a.add(13)), ("ison", a.add(True)), ("oppo", a.add(False))])})
    name_rule = a.record("Rule", {"rdat": a.dictionary([
        ("name", a.string("Disk images")), ("type", a.add(1)), ("part", a.add(3)),
        ("text", a.string(".dmg")), ("ison", a.add(False))])})

    items = a.array([
        a.record("Item", {"idat": a.dictionary([
            ("path", a.string("~/Downloads/report.txt")), ("hits", a.add(3)),
            ("mdat", a.date(722_000_000.5)), ("cdat", a.date(-31_536_000.0)),
            ("size", a.add(1234)), ("fnum", a.add(98765))])}),
        a.record("Item", {"idat": a.dictionary([
            ("path", a.string("~/Downloads/日本語 Grüße.pdf")), ("hits", a.add(0)),
            ("mdat", a.date(0.0)), ("size", a.add(4_294_967_296))])}),
    ])
    a.record("Folder", {
        "fink": b"\x00\x01alias\xff\x00",
        "fdat": a.dictionary([
            ("name", a.string("Downloads")), ("path", a.string("~/Downloads")),
            ("ison", a.add(True)), ("gran", a.add(0)), ("play", a.add(2)),
            ("move", a.string("~/Älteres")), ("slow", a.add(0.5)),
            ("fnum", a.add(18_446_744_073_709_551_615)), ("last", a.add(-350_000_000.25)),
            ("cout", a.add(-42))]),
        "fist": items,
        "full": a.array([shared_rule, name_rule]),
    }, uid=first)
    a.record("Folder", {
        "fink": b"",
        "fdat": a.dictionary([("name", a.string("Desktop")), ("ison", a.add(False))]),
        "full": a.array([shared_rule]),
    }, uid=second)
    return a.plist()


def foundation_variants_archive():
    """Foundation's other ways of writing the same things: immutable class names, strings and
    data as objects, NSNull, and a record whose class is unknown but descends from "Item"."""
    a = Archive()
    root = a.reserve()
    members = [
        a.instance(["NSString", "NSObject"], {"NS.string": "a string object"}),
        a.instance(["NSMutableString", "NSString", "NSObject"], {"NS.string": "Grüße"}),
        a.instance(["NSMutableData", "NSData", "NSObject"], {"NS.data": b"\x01\x02\x03"}),
        a.instance(["NSData", "NSObject"], {"NS.data": b""}),
        a.dictionary([("one", a.add(1)), ("pi", a.add(3.25))], ["NSDictionary", "NSObject"]),
        a.dictionary([], DICTIONARY),
        a.array([a.string("nested"), a.array([], ["NSArray", "NSObject"])]),
        a.date(-1.5),
        a.instance(["NSNull", "NSObject"], {}),
        a.add(-9_223_372_036_854_775_808),
        a.add(b"inline data"),
        a.record("SmartItem", {"idat": a.dictionary([("size", a.add(7))])},
                 classes=["SmartItem", "Item", "NSObject"]),
    ]
    a.array(members, ["NSArray", "NSObject"], uid=root)
    return a.plist()


def with_cf_uids(value):
    """XML has no UID element; Foundation writes each UID as {"CF$UID": n}."""
    if isinstance(value, UID):
        return {"CF$UID": value.data}
    if isinstance(value, dict):
        return {k: with_cf_uids(v) for k, v in value.items()}
    if isinstance(value, list):
        return [with_cf_uids(v) for v in value]
    return value


def malformed_archives():
    """Damaged archives, each with one fault. The tests expect a clear error for every one."""
    archives = {}

    a = Archive()  # an array that holds itself
    root = a.reserve()
    a.array([root], uid=root)
    archives["cycle-array"] = a.plist()

    a = Archive()  # a folder whose item list holds the folder
    root = a.reserve()
    folder = a.reserve()
    a.array([folder], uid=root)
    a.record("Folder", {"fink": b"", "fist": a.array([folder])}, uid=folder)
    archives["cycle-record"] = a.plist()

    a = Archive()
    a.array([UID(99)])
    archives["uid-out-of-range"] = a.plist()

    a = Archive()
    a.add("unused")
    archives["root-out-of-range"] = a.plist(root=UID(7))

    # One past the last object: an archive of n objects holds the UIDs 0 to n - 1.
    a = Archive()
    root = a.array([])
    a.objects[root.data]["NS.objects"] = [UID(len(a.objects))]
    archives["uid-one-past-the-end"] = a.plist()

    a = Archive()
    a.add("unused")
    archives["root-one-past-the-end"] = a.plist(root=UID(len(a.objects)))

    a = Archive()
    a.add({"$class": UID(2), "NS.objects": []})
    archives["class-one-past-the-end"] = a.plist()

    a = Archive()
    a.array([5])
    archives["element-not-a-uid"] = a.plist()

    a = Archive()
    a.record("Gadget", {"size": 3})
    archives["unknown-class"] = a.plist()

    a = Archive()
    a.array([])
    plist = a.plist()
    del plist["$top"]
    archives["missing-top"] = plist

    a = Archive()
    a.array([])
    archives["wrong-archiver"] = dict(a.plist(), **{"$archiver": "NSArchiver"})

    a = Archive()
    a.array([])
    archives["no-root"] = a.plist(key="object")

    archives["objects-not-array"] = {"$archiver": "NSKeyedArchiver", "$version": 100000,
                                     "$top": {"root": UID(1)}, "$objects": {"$null": 0}}

    archives["not-an-archive"] = ["just", "an", "array"]

    a = Archive()
    a.add({"NS.objects": []})
    archives["object-without-class"] = a.plist()

    a = Archive()
    a.add({"$class": UID(2), "NS.objects": []})
    a.add({"$classes": ["NSArray", "NSObject"]})
    archives["class-without-name"] = a.plist()

    a = Archive()  # one key, no value
    root = a.dictionary([("a", a.add(1))])
    a.objects[root.data]["NS.objects"] = []
    archives["dictionary-keys-values-differ"] = a.plist(root=root)

    a = Archive()
    root = a.dictionary([])
    a.objects[root.data]["NS.keys"] = [a.add(5)]
    a.objects[root.data]["NS.objects"] = [a.string("value")]
    archives["dictionary-key-not-string"] = a.plist()

    a = Archive()  # a folder whose data dictionary is stored inline, not as an object
    a.record("Folder", {"fink": b"", "fdat": 12})
    archives["inline-where-object-belongs"] = a.plist()

    a = Archive()  # a folder whose alias is a number
    a.record("Folder", {"fink": 12})
    archives["bytes-of-wrong-type"] = a.plist()

    a = Archive()  # a folder whose rules are strings
    folder = a.reserve()
    a.record("Folder", {"fink": b"", "full": a.array([a.string("rule")])}, uid=folder)
    archives["rules-not-records"] = a.plist()

    a = Archive()  # an int too large for the 32 bits it is read into
    a.record("Counter", {"count": 1 << 40})
    archives["int-too-large"] = a.plist()

    # Arrays nested far deeper than any real archive: object n holds object n + 1.
    depth = 2000
    a = Archive()
    a.objects += [{"$class": UID(depth + 2), "NS.objects": [UID(n + 1)]} for n in range(1, depth + 1)]
    a.objects += ["bottom", {"$classname": "NSArray", "$classes": ["NSArray", "NSObject"]}]
    archives["nested-too-deep"] = a.plist()

    return archives


def write(path, plist, fmt=plistlib.FMT_BINARY):
    with open(path, "wb") as f:
        plistlib.dump(plist, f, fmt=fmt, sort_keys=False)


def make(folder):
    os.makedirs(os.path.join(folder, "malformed"), exist_ok=True)
    write(os.path.join(folder, "folders.bplist"), folders_archive())
    write(os.path.join(folder, "folders-cfuid.plist"), with_cf_uids(folders_archive()), plistlib.FMT_XML)
    write(os.path.join(folder, "foundation-variants.bplist"), foundation_variants_archive())
    for name, plist in malformed_archives().items():
        write(os.path.join(folder, "malformed", name + ".bplist"), plist)


def describe_archive(path):
    with open(path, "rb") as f:
        archive = plistlib.load(f)
    objects = archive["$objects"]
    decoding = set()

    def uid_of(value):
        if isinstance(value, UID):
            return value.data
        if isinstance(value, dict) and list(value) == ["CF$UID"]:
            return value["CF$UID"]
        return None

    def scalar(value):
        if isinstance(value, bool):
            return {"bool": value}
        if isinstance(value, int):
            return {"int": str(value)}
        if isinstance(value, float):
            return {"real": value}
        if isinstance(value, str):
            return {"string": value}
        if isinstance(value, bytes):
            return {"data": base64.b64encode(value).decode("ascii")}
        raise ValueError("unexpected inline value %r" % (value,))

    def obj(uid):
        if uid == 0:
            return None
        if uid in decoding:
            raise ValueError("reference cycle at object %d" % uid)
        decoding.add(uid)
        try:
            value = objects[uid]
            if not isinstance(value, dict):
                return scalar(value)
            names = objects[uid_of(value["$class"])]["$classes"]
            name = objects[uid_of(value["$class"])]["$classname"]
            if names[0] in ("NSArray", "NSMutableArray"):
                return {"array": [obj(uid_of(u)) for u in value["NS.objects"]]}
            if names[0] in ("NSDictionary", "NSMutableDictionary"):
                return {"dict": {objects[uid_of(k)]: obj(uid_of(v))
                                 for k, v in zip(value["NS.keys"], value["NS.objects"])}}
            if names[0] in ("NSString", "NSMutableString"):
                return {"string": value["NS.string"]}
            if names[0] in ("NSData", "NSMutableData"):
                return scalar(value["NS.data"])
            if names[0] == "NSDate":
                return {"date": float(value["NS.time"])}
            if names[0] == "NSNull":
                return None
            keys = {}
            for key, member in value.items():
                if key == "$class":
                    continue
                if key.startswith("$$"):
                    key = key[1:]
                ref = uid_of(member)
                keys[key] = obj(ref) if ref is not None else scalar(member)
            return {"record": name, "keys": keys}
        finally:
            decoding.discard(uid)

    if archive.get("$archiver") != "NSKeyedArchiver" or archive.get("$version") != 100000:
        raise ValueError("not a keyed archive of version 100000")
    if objects[0] != "$null":
        raise ValueError('"$objects" does not begin with "$null"')
    return obj(uid_of(archive["$top"]["root"]))


def main(argv):
    if len(argv) == 3 and argv[1] == "--describe":
        json.dump(describe_archive(argv[2]), sys.stdout, ensure_ascii=False, sort_keys=True)
        sys.stdout.write("\n")
        return 0
    if len(argv) > 2 or (len(argv) == 2 and argv[1].startswith("-")):
        sys.stderr.write(__doc__)
        return 2
    make(argv[1] if len(argv) == 2 else os.path.dirname(os.path.abspath(__file__)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
