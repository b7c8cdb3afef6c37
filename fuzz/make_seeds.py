#!/usr/bin/env python3
"""Writes the seed corpus of the property list fuzzer into fuzz/corpus/plist/.

Valid files of every type in both formats come from plistlib; what plistlib cannot write (single
precision reals, null, odd reference sizes) and the malformed files are put together by hand
from the binary layout: "bplist00", the objects, the offset table, and the 32-byte trailer
(6 unused bytes, sort version, offset size, reference size, object count, top object, offset
table offset; the last three big-endian 64-bit).

Files named crash-*.bin are inputs the fuzzer once crashed on; this script never writes or
removes them. Run it again after changing it: python3 fuzz/make_seeds.py
"""

import datetime
import os
import plistlib
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "plist")


# --- hand-made binary plists ------------------------------------------------------------------

def be(value, size):
    return value.to_bytes(size, "big")


def marker(kind, count):
    """An object marker with its count, spilling counts of 15 and more into an integer object."""
    if count < 15:
        return bytes([kind << 4 | count])
    return bytes([kind << 4 | 0xF]) + int_obj(count)


def int_obj(value):
    for nibble, size in ((0, 1), (1, 2), (2, 4), (3, 8)):
        if 0 <= value < 1 << (8 * size) or (size == 8 and value < 0):
            return bytes([0x10 | nibble]) + (value & (1 << 8 * size) - 1).to_bytes(size, "big")
    return bytes([0x14]) + value.to_bytes(16, "big", signed=value < 0)


def ascii_obj(text):
    return marker(0x5, len(text)) + text.encode("ascii")


def utf16_obj(text):
    raw = text.encode("utf-16-be")
    return marker(0x6, len(raw) // 2) + raw


def array_obj(refs, ref_size=1):
    return marker(0xA, len(refs)) + b"".join(be(r, ref_size) for r in refs)


def dict_obj(key_refs, value_refs, ref_size=1):
    return (marker(0xD, len(key_refs)) + b"".join(be(r, ref_size) for r in key_refs)
            + b"".join(be(r, ref_size) for r in value_refs))


def bplist(objects, top=0, ref_size=1, offset_size=None, sort_version=0, count=None,
           table_offset=None):
    """Lays the objects out with an offset table and a trailer; the keyword arguments let a
    caller put wrong values into the trailer."""
    body = bytearray(b"bplist00")
    offsets = []
    for obj in objects:
        offsets.append(len(body))
        body += obj
    table = len(body)
    if offset_size is None:
        offset_size = 1 if table < 256 else 2 if table < 65536 else 4
    for off in offsets:
        body += be(off & ((1 << 8 * offset_size) - 1), offset_size)
    body += bytes(5) + bytes([sort_version, offset_size, ref_size])
    body += be(len(objects) if count is None else count, 8)
    body += be(top, 8)
    body += be(table if table_offset is None else table_offset, 8)
    return bytes(body)


def handmade_valid():
    yield "bin-null.bin", bplist([b"\x00"])
    yield "bin-array-with-null.bin", bplist([array_obj([1, 2]), b"\x00", b"\x09"])
    yield "bin-bool-fill.bin", bplist([array_obj([1, 2, 3]), b"\x08", b"\x09", b"\x0f"])
    yield "bin-float32.bin", bplist([array_obj([1, 2, 3]), b"\x22" + struct.pack(">f", 0.1),
                                     b"\x22" + struct.pack(">f", float("nan")),
                                     b"\x22" + struct.pack(">f", float("-inf"))])
    yield "bin-double-special.bin", bplist([array_obj([1, 2, 3, 4]),
                                            b"\x23" + struct.pack(">d", float("inf")),
                                            b"\x23" + struct.pack(">d", -0.0),
                                            b"\x23" + struct.pack(">d", 5e-324),
                                            b"\x23" + struct.pack(">d", float("nan"))])
    yield "bin-int-widths.bin", bplist([array_obj([1, 2, 3, 4, 5, 6]), b"\x10\xff", b"\x11\xff\xff",
                                        b"\x12\xff\xff\xff\xff", b"\x13" + b"\xff" * 8,
                                        b"\x14" + bytes(8) + b"\xff" * 8,
                                        b"\x14" + b"\xff" * 16])
    yield "bin-uid-widths.bin", bplist([array_obj([1, 2, 3]), b"\x80\x00", b"\x81\x01\x00",
                                        b"\x87" + b"\x7f" + b"\xff" * 7])
    yield "bin-date-extremes.bin", bplist([array_obj([1, 2, 3, 4]),
                                           b"\x33" + struct.pack(">d", 0.5),
                                           b"\x33" + struct.pack(">d", -1e12),
                                           b"\x33" + struct.pack(">d", 1e300),
                                           b"\x33" + struct.pack(">d", float("nan"))])
    # A hair before 2001-01-01: in XML it becomes 2000-12-31T23:59:59Z, a whole second earlier.
    yield "bin-date-tiny-negative.bin", bplist([b"\x33" + struct.pack(">d", -1e-150)])
    yield "bin-string-kinds.bin", bplist([array_obj([1, 2, 3, 4, 5]), ascii_obj(""),
                                          ascii_obj("tab\there\r\nline"), utf16_obj("caf\u00e9 \U0001f30a"),
                                          marker(0x6, 1) + b"\xd8\x00",  # unpaired high surrogate
                                          marker(0x5, 3) + b"a\x80\x01"])  # high and control bytes
    yield "bin-long-counts.bin", bplist([array_obj(list(range(1, 21))), ascii_obj("x" * 15)]
                                        + [int_obj(i) for i in range(19)])
    yield "bin-ref-size-2.bin", bplist([array_obj([1, 1, 1], ref_size=2), ascii_obj("shared")],
                                       ref_size=2)
    yield "bin-offset-size-8.bin", bplist([array_obj([1]), ascii_obj("wide offsets")], offset_size=8)
    yield "bin-top-not-first.bin", bplist([ascii_obj("first"), array_obj([0])], top=1)
    yield "bin-dict-uid-keyed.bin", bplist([dict_obj([1], [2]), ascii_obj("CF$UID"), int_obj(7)])
    yield "bin-shared-container.bin", bplist([array_obj([1, 1, 1, 1]), array_obj([2, 2]),
                                              ascii_obj("leaf")])


def handmade_malformed():
    good = bplist([array_obj([1, 2]), ascii_obj("hello"), int_obj(42)])
    yield "bad-empty.bin", b""
    yield "bad-header-only.bin", b"bplist00"
    yield "bad-truncated-trailer.bin", good[:-5]
    yield "bad-truncated-object.bin", good[:12] + good[-32:]
    yield "bad-version.bin", b"bplist01" + good[8:]
    yield "bad-offset-size-0.bin", good[:-26] + b"\x00" + good[-25:]
    yield "bin-offset-size-3.bin", bplist([array_obj([1]), ascii_obj("three")], offset_size=3)
    yield "bad-ref-size-0.bin", bplist([array_obj([]), int_obj(1)], ref_size=0)
    yield "bad-count-zero.bin", bplist([int_obj(1)], count=0)
    yield "bad-count-huge.bin", bplist([int_obj(1)], count=(1 << 63) + 5)
    yield "bad-top-out-of-range.bin", bplist([int_obj(1)], top=9)
    yield "bad-table-past-end.bin", bplist([int_obj(1)], table_offset=1 << 40)
    yield "bad-table-in-header.bin", bplist([int_obj(1)], table_offset=2)
    yield "bad-table-wraps.bin", bplist([int_obj(1)], table_offset=(1 << 64) - 8)
    yield "bad-offset-into-trailer.bin", good[:-32 - 3] + bytes([len(good) - 10]) + good[-32 - 2:]
    yield "bad-offset-into-table.bin", bplist([array_obj([1]), int_obj(5)]).replace(b"\x08\x0a", b"\x08\x0c")
    yield "bad-ref-out-of-range.bin", bplist([array_obj([1, 7]), int_obj(3)])
    yield "bad-cycle-self.bin", bplist([array_obj([0])])
    yield "bad-cycle-pair.bin", bplist([array_obj([1]), dict_obj([2], [0]), ascii_obj("loop")])
    yield "bad-dict-key-not-string.bin", bplist([dict_obj([1], [2]), int_obj(1), int_obj(2)])
    yield "bad-dict-duplicate-keys.bin", bplist([dict_obj([1, 1], [2, 3]), ascii_obj("k"),
                                                 int_obj(1), int_obj(2)])
    yield "bad-array-count-huge.bin", bplist([b"\xaf\x13" + be((1 << 62), 8)])
    yield "bad-string-count-huge.bin", bplist([b"\x5f\x13" + be((1 << 63) - 1, 8) + b"abc"])
    yield "bad-utf16-count-odd.bin", bplist([b"\x6f\x13" + be((1 << 62) + 1, 8) + b"\x00a"])
    yield "bad-data-count-huge.bin", bplist([b"\x4f\x12" + be(0xFFFFFFFF, 4) + b"xyz"])
    yield "bad-count-not-int.bin", bplist([b"\xaf\x23" + struct.pack(">d", 3.0), ascii_obj("a")])
    yield "bad-int-size-32.bin", bplist([b"\x15" + bytes(32)])
    yield "bad-real-size-1.bin", bplist([b"\x20\x01"])
    yield "bad-date-size-4.bin", bplist([b"\x32" + bytes(4)])
    yield "bad-unknown-marker.bin", bplist([b"\x70\x00"])
    yield "bin-uid-size-16.bin", bplist([b"\x8f" + bytes(16)])
    # 600 arrays, each holding the next: deeper than any reader should follow.
    depth = 600
    yield "bad-deep-nesting.bin", bplist([array_obj([i + 1], ref_size=2) for i in range(depth)]
                                         + [int_obj(0)], ref_size=2)
    # Exactly as deep as readers and writers allow (512 containers along the path), and one more.
    for name, depth in (("bin-nesting-at-limit.bin", 512), ("bad-nesting-over-limit.bin", 513)):
        yield name, bplist([array_obj([i + 1], ref_size=2) for i in range(depth - 1)] + [array_obj([])],
                           ref_size=2)
    # Twenty levels of an array holding the next level twice: 2^20 leaves from 21 objects. A
    # reader that decodes each reference anew takes a million steps; one that shares takes 21.
    levels = 20
    yield "bin-shared-dag.bin", bplist([array_obj([i + 1, i + 1]) for i in range(levels)]
                                       + [ascii_obj("leaf")])
    # Eight levels of 16 references each: 2^32 leaves if expanded.
    levels = 8
    yield "bad-dag-bomb.bin", bplist([array_obj([i + 1] * 16) for i in range(levels)] + [int_obj(1)])


# --- XML made by hand ---------------------------------------------------------------------------

XML_HEAD = (b'<?xml version="1.0" encoding="UTF-8"?>\n'
            b'<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            b'"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n')


def xml_plist(body):
    return XML_HEAD + b'<plist version="1.0">\n' + body + b"\n</plist>\n"


def handmade_xml():
    yield "xml-uid-dict.plist", xml_plist(b"<dict><key>CF$UID</key><integer>3</integer></dict>")
    yield "xml-empty-elements.plist", xml_plist(
        b"<array><string/><data></data><dict/><array/><true/><false/></array>")
    yield "xml-reals.plist", xml_plist(
        b"<array><real>nan</real><real>+infinity</real><real>-infinity</real><real>inf</real>"
        b"<real>1e400</real><real>-0</real><real>0x10</real><real>.5</real><real>5.</real></array>")
    yield "xml-integers.plist", xml_plist(
        b"<array><integer>18446744073709551615</integer><integer>-9223372036854775808</integer>"
        b"<integer>0x7f</integer><integer> 12 </integer><integer>+3</integer></array>")
    yield "xml-dates.plist", xml_plist(
        b"<array><date>2001-01-01T00:00:00Z</date><date>0001-01-01T00:00:00Z</date>"
        b"<date>9999-12-31T23:59:59Z</date><date>1970-01-01T00:00:00Z</date></array>")
    yield "xml-data-whitespace.plist", xml_plist(b"<data>\n\tAAEC\n\tAwQF\n</data>")
    yield "xml-entities.plist", xml_plist(
        b"<string>&lt;&amp;&gt;&quot;&apos;&#x1F30A;&#13;&#9;</string>")
    yield "xml-cdata-comment.plist", xml_plist(
        b"<dict><!-- note --><key>a<![CDATA[b]]></key><string><![CDATA[<raw>]]></string></dict>")
    yield "xml-no-doctype.plist", b'<?xml version="1.0"?><plist version="1.0"><true/></plist>'
    yield "xml-no-plist-element.plist", b'<?xml version="1.0"?><string>bare</string>'
    yield "xml-utf16.plist", ('<?xml version="1.0" encoding="UTF-16"?><plist version="1.0">'
                              '<string>\u00e9t\u00e9</string></plist>').encode("utf-16")
    yield "xml-utf8-bom.plist", b"\xef\xbb\xbf" + xml_plist(b"<string>bom</string>")


def handmade_xml_malformed():
    yield "bad-xml-empty.plist", b""
    yield "bad-xml-unclosed.plist", XML_HEAD + b'<plist version="1.0"><array><string>x</string>'
    yield "bad-xml-mismatched.plist", xml_plist(b"<array><dict></array></dict>")
    yield "bad-xml-two-roots.plist", xml_plist(b"<true/><false/>")
    yield "bad-xml-key-outside-dict.plist", xml_plist(b"<array><key>k</key></array>")
    yield "bad-xml-dict-key-missing.plist", xml_plist(b"<dict><string>v</string></dict>")
    yield "bad-xml-dict-value-missing.plist", xml_plist(b"<dict><key>k</key></dict>")
    yield "bad-xml-dict-duplicate-key.plist", xml_plist(
        b"<dict><key>k</key><true/><key>k</key><false/></dict>")
    yield "bad-xml-unknown-element.plist", xml_plist(b"<array><set/></array>")
    yield "bad-xml-integer-overflow.plist", xml_plist(b"<integer>99999999999999999999999</integer>")
    yield "bad-xml-integer-text.plist", xml_plist(b"<integer>12abc</integer>")
    yield "bad-xml-real-text.plist", xml_plist(b"<real>one</real>")
    yield "bad-xml-date-text.plist", xml_plist(b"<date>2001-13-45T99:00:00Z</date>")
    yield "bad-xml-base64.plist", xml_plist(b"<data>!!!not base64***</data>")
    yield "bad-xml-child-in-string.plist", xml_plist(b"<string>a<true/>b</string>")
    yield "bad-xml-text-in-array.plist", xml_plist(b"<array>stray<true/></array>")
    yield "bad-xml-true-with-text.plist", xml_plist(b"<true>yes</true>")
    yield "bad-xml-not-xml.plist", b"{ this = \"is an old-style plist\"; }"
    yield "bad-xml-binary-garbage.plist", bytes(range(256))
    yield "xml-nesting-at-limit.plist", xml_plist(b"<array>" * 512 + b"</array>" * 512)
    yield "bad-xml-nesting-over-limit.plist", xml_plist(b"<array>" * 513 + b"</array>" * 513)
    yield "bad-xml-deep-nesting.plist", xml_plist(b"<array>" * 2000 + b"</array>" * 2000)
    # Nested entities that would expand to gigabytes.
    lol = (b'<?xml version="1.0"?>\n<!DOCTYPE plist [\n<!ENTITY a "aaaaaaaaaaaaaaaa">\n'
           + b"".join(b'<!ENTITY %c "%s">\n' % (ord("b") + i, (b"&" + bytes([ord("a") + i]) + b";") * 16)
                      for i in range(7))
           + b']>\n<plist version="1.0"><string>&h;</string></plist>\n')
    yield "bad-xml-entity-bomb.plist", lol
    yield "bad-xml-external-entity.plist", (
        b'<?xml version="1.0"?>\n<!DOCTYPE plist [<!ENTITY x SYSTEM "file:///etc/passwd">]>\n'
        b'<plist version="1.0"><string>&x;</string></plist>')


# --- plistlib -----------------------------------------------------------------------------------

def plistlib_values():
    when = datetime.datetime(2009, 2, 13, 23, 31, 30)
    yield "true", True
    yield "false", False
    yield "int-zero", 0
    yield "int-small", 42
    yield "int-negative", -1
    yield "int-int64-min", -(1 << 63)
    yield "int-uint64-max", (1 << 64) - 1
    yield "int-2-pow-63", 1 << 63
    yield "real", 3.141592653589793
    yield "real-negative-tiny", -1e-300
    yield "string-ascii", "hello, world"
    yield "string-empty", ""
    yield "string-unicode", "d\u00e9j\u00e0 vu \u2014 \u6f6e \U0001f30a"
    yield "string-long", "0123456789abcdef" * 20
    yield "date", when
    yield "date-reference", datetime.datetime(2001, 1, 1)
    yield "date-old", datetime.datetime(1601, 1, 1)
    yield "data", bytes(range(40))
    yield "data-empty", b""
    yield "array-empty", []
    yield "array-mixed", [1, "two", 3.0, True, b"\x05", when, [], {}]
    yield "dict-empty", {}
    yield "dict-nested", {"name": "Documents", "rules": [{"kind": 1, "days": 30, "on": True}],
                          "size": 123456789012, "modified": when}
    yield "dict-many-keys", {"key%02d" % i: i for i in range(40)}
    yield "uid", plistlib.UID(5)
    yield "uid-large", plistlib.UID(70000)
    yield "keyed-archive", {
        "$archiver": "NSKeyedArchiver", "$version": 100000,
        "$top": {"root": plistlib.UID(1)},
        "$objects": ["$null",
                     {"$class": plistlib.UID(4), "NS.keys": [plistlib.UID(2)],
                      "NS.objects": [plistlib.UID(3)]},
                     "path", "/home/user/Downloads",
                     {"$classname": "NSMutableDictionary",
                      "$classes": ["NSMutableDictionary", "NSDictionary", "NSObject"]}]}
    yield "shared-values", {"a": "same", "b": "same", "c": [1, 1, 1], "d": [1, 1, 1]}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in os.listdir(OUT):
        if not name.startswith("crash-"):
            os.remove(os.path.join(OUT, name))

    files = {}
    for name, value in plistlib_values():
        files["bin-" + name + ".bin"] = plistlib.dumps(value, fmt=plistlib.FMT_BINARY, sort_keys=False)
        if not isinstance(value, plistlib.UID) and name != "keyed-archive":
            files["xml-" + name + ".plist"] = plistlib.dumps(value, fmt=plistlib.FMT_XML, sort_keys=False)
    for generator in (handmade_valid, handmade_malformed, handmade_xml, handmade_xml_malformed):
        for name, data in generator():
            assert name not in files, name
            files[name] = data

    total = 0
    for name, data in sorted(files.items()):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
        total += len(data)
    print("wrote %d seeds, %d bytes, to %s" % (len(files), total, OUT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
