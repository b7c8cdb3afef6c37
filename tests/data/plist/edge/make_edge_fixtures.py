#!/usr/bin/env python3
"""Property lists at the edges of the formats, each a named fixture with one thing to look at.

Binary files are put together byte by byte (the layout of "bplist00": header, objects, offset
table, 32-byte trailer), so they hold exactly what their names say, damage included; keyed
archives are written with plistlib. The expected results are in tests/platform/tst_plist.cpp
(what reading gives) and tests/tools/tst_tidewickdb.cpp (what dump and convert make of them).

    make_edge_fixtures.py [OUTPUT_FOLDER]    (default: beside this script)
"""

import os
import plistlib
import struct
import sys


def count_marker(kind, n):
    if n < 15:
        return bytes([kind | n])
    return bytes([kind | 0x0F]) + integer(n)


def integer(v):
    if v < 1 << 8:
        return b"\x10" + struct.pack(">B", v)
    if v < 1 << 16:
        return b"\x11" + struct.pack(">H", v)
    return b"\x12" + struct.pack(">I", v)


def ascii_string(raw):
    return count_marker(0x50, len(raw)) + raw


def utf16_string(units):
    return count_marker(0x60, len(units)) + b"".join(struct.pack(">H", u) for u in units)


def utf16_text(text):
    data = text.encode("utf-16-be")
    return utf16_string([int.from_bytes(data[i:i + 2], "big") for i in range(0, len(data), 2)])


def real(value):
    return b"\x23" + struct.pack(">d", value)


def single(value):
    return b"\x22" + struct.pack(">f", value)


def date(seconds_since_2001):
    return b"\x33" + struct.pack(">d", seconds_since_2001)


def refs(indices, size):
    return b"".join(i.to_bytes(size, "big") for i in indices)


def array(indices, size=1):
    return count_marker(0xA0, len(indices)) + refs(indices, size)


def dictionary(keys, values, size=1):
    return count_marker(0xD0, len(keys)) + refs(keys, size) + refs(values, size)


def assemble(objects, ref_size=1, offset_size=1, top=0):
    out = bytearray(b"bplist00")
    offsets = []
    for obj in objects:
        offsets.append(len(out))
        out += obj
    table = len(out)
    for offset in offsets:
        out += offset.to_bytes(offset_size, "big")
    out += bytes(6) + bytes([offset_size, ref_size])
    out += struct.pack(">QQQ", len(objects), top, table)
    return bytes(out)


def days_from_civil(y, m, d):
    """Days since 1970-01-01 of a proleptic Gregorian date (year 0 is 1 BC)."""
    y -= m <= 2
    era = (y if y >= 0 else y - 399) // 400
    yoe = y - era * 400
    doy = (153 * (m + (-3 if m > 2 else 9)) + 2) // 5 + d - 1
    doe = yoe * 365 + yoe // 4 - yoe // 100 + doy
    return era * 146097 + doe - 719468


def since_2001(y, m, d, hh=0, mm=0, ss=0):
    return (days_from_civil(y, m, d) - days_from_civil(2001, 1, 1)) * 86400 + hh * 3600 + mm * 60 + ss


def xml(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n' + body + '\n</plist>\n').encode("utf-8")


def archive(objects, root):
    """A keyed archive around objects (index 0 is "$null"), with "$top" {"root": root}."""
    return plistlib.dumps({"$archiver": "NSKeyedArchiver", "$version": 100000,
                           "$top": {"root": plistlib.UID(root)}, "$objects": objects},
                          fmt=plistlib.FMT_BINARY, sort_keys=False)


def class_object(name, *supers):
    return {"$classname": name, "$classes": [name, *supers, "NSObject"]}


def name_value(value):
    """{"name": <value>}: the value is object 2."""
    return assemble([dictionary([1], [2]), ascii_string(b"name"), value])


def fixtures():
    f = {}
    # Text of the ASCII kind: UTF-8 is read as such; other bytes above 0x7F are damage.
    f["ascii-utf8.bplist"] = name_value(ascii_string("Café ✓".encode("utf-8")))
    f["ascii-latin1.bplist"] = name_value(ascii_string(b"caf\xe9"))
    f["ascii-utf8-cut-short.bplist"] = name_value(ascii_string(b"ab\xc3"))
    f["ascii-utf8-overlong.bplist"] = name_value(ascii_string(b"\xc0\xaf"))
    f["ascii-latin1-key.bplist"] = assemble([dictionary([1], [2]), ascii_string(b"k\xe9y"), integer(1)])

    # UTF-16 text: a surrogate pair is one character; half of one is damage.
    f["utf16-pair.bplist"] = name_value(utf16_string([0x61, 0xD83D, 0xDE00]))
    f["utf16-lone-high-surrogate.bplist"] = name_value(utf16_string([0x61, 0xD800, 0x62]))
    f["utf16-lone-low-surrogate.bplist"] = name_value(utf16_string([0xDC00, 0x78]))
    f["utf16-reversed-pair.bplist"] = name_value(utf16_string([0xDE00, 0xD83D]))
    f["utf16-high-surrogate-at-end.bplist"] = name_value(utf16_string([0x78, 0xD83D]))
    f["utf16-lone-surrogate-key.bplist"] = assemble(
        [dictionary([1], [2]), utf16_string([0xD800]), integer(1)])

    # XML dates with the smaller units left out, and dates that are not.
    dates = ["2004-10-26T10:33:07Z", "2004-10-26T10:33Z", "2004-10-26T10Z", "2004-10-26Z", "2004-10Z",
             "2004Z"]
    f["xml-dates-shortened.plist"] = xml("<array>\n" + "".join(
        "\t<date>%s</date>\n" % d for d in dates) + "</array>")
    f["xml-date-minute-of-one-digit.plist"] = xml("<date>2004-10-26T10:3Z</date>")
    f["xml-date-without-zone.plist"] = xml("<date>2004-10-26</date>")
    f["xml-date-month-13.plist"] = xml("<date>2004-13Z</date>")
    f["xml-date-separator-missing.plist"] = xml("<date>2004-10-26T1033Z</date>")

    # Values that dump and convert must show as they are.
    f["date-beyond-9999.bplist"] = assemble(
        [array([1, 2]), date(since_2001(12345, 6, 7, 8, 9, 10)), date(since_2001(0, 1, 1))])
    depth = 512  # the deepest nesting a property list may have
    f["deep-512.bplist"] = assemble(
        [array([i + 1], 2) for i in range(depth)] + [ascii_string(b"bottom")], ref_size=2, offset_size=2)
    f["negative-zero.bplist"] = assemble([array([1, 2, 3]), real(-0.0), single(-0.0), real(0.0)])

    # 40 arrays, each holding the next one twice: 2^40 paths in 203 bytes.
    levels = 40
    f["shared-doubling-40.bplist"] = assemble([array([i + 1, i + 1]) for i in range(levels)] + [integer(42)])

    # Keyed archives. Dictionary keys that are not plain strings: a number and a mutable string.
    f["archive-odd-keys.bplist"] = archive([
        "$null",
        {"NS.keys": [plistlib.UID(2), plistlib.UID(3), plistlib.UID(5)],
         "NS.objects": [plistlib.UID(6), plistlib.UID(7), plistlib.UID(8)], "$class": plistlib.UID(9)},
        7,
        {"NS.string": "label", "$class": plistlib.UID(4)},
        class_object("NSMutableString", "NSString"),
        "plain",
        "by number",
        "by label",
        "by name",
        class_object("NSMutableDictionary", "NSDictionary"),
    ], 1)
    # 40 arrays each holding the next one twice, as archived objects 1 to 40.
    objects = ["$null"]
    for i in range(1, levels + 1):
        objects.append({"NS.objects": [plistlib.UID(i + 1)] * 2, "$class": plistlib.UID(levels + 2)})
    objects += ["leaf", class_object("NSArray")]
    f["archive-shared-doubling.bplist"] = archive(objects, 1)
    # A chain of 600 arrays, each holding the next: deeper than a property list may nest.
    chain = 600
    objects = ["$null"]
    for i in range(1, chain + 1):
        objects.append({"NS.objects": [plistlib.UID(i + 1)], "$class": plistlib.UID(chain + 2)})
    objects += ["end of the chain", class_object("NSArray")]
    f["archive-deep-chain.bplist"] = archive(objects, 1)
    # An archived object that is itself the doubling above (plistlib writes a list met again as
    # a reference to the one object).
    doubling = "leaf"
    for _ in range(levels):
        doubling = [doubling, doubling]
    f["archive-holding-shared-doubling.bplist"] = archive(
        ["$null", {"NS.objects": [plistlib.UID(2)], "$class": plistlib.UID(3)}, doubling,
         class_object("NSArray")], 1)
    return f


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, data in fixtures().items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
    assert len(fixtures()["shared-doubling-40.bplist"]) == 203


if __name__ == "__main__":
    main()
