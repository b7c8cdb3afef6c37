#pragma once

#include "PlistValue.h"
#include "Result.h"

#include <QByteArray>

// The binary property list format "bplist00": a header, the objects, an offset table and a
// 32-byte trailer giving the offset and reference sizes, the object count, the top object and
// the offset table's position.
//
// Reading takes every layout the format allows: offsets and references of 1 to 8 bytes, counts
// in a following integer, integers of 1 to 16 bytes (16-byte ones must fit 64 bits), 4- and
// 8-byte reals, ASCII and UTF-16 text, UIDs of 1 to 16 bytes, objects shared by several
// containers. The null and fill objects read as null values, sets as arrays. Integers read
// back with width 8, since the file does not tell what C type they were made from.
//
// Writing lays files out as Foundation does: integers in the fewest of 1, 2, 4 or 8 bytes
// (negative ones in 8, unsigned ones above INT64_MAX in 16), offsets and references in the
// fewest of 1, 2, 4 or 8 bytes that hold the file's size and object count, equal strings and
// most repeated numbers written once, text that is not ASCII as UTF-16.
namespace BinaryPlist {

// True when the bytes start with the binary header "bplist00".
bool hasHeader(const QByteArray &bytes);

// Reads a whole binary property list. Malformed input of any kind (truncation, a bad trailer,
// offsets or references out of range, reference cycles, counts larger than the file, nesting
// deeper than MaxDepth, ASCII text with bytes that are not UTF-8 either, UTF-16 text with half of
// a surrogate pair) answers an error that says what is wrong; it never crashes, hangs or
// allocates more than a small multiple of the input's size.
Result<PlistValue> read(const QByteArray &bytes);

// Writes value as a binary property list. Text that is not plain ASCII is written as UTF-16,
// as Foundation does. Containers shared by several places are written once. Fails for values
// that have no binary form (a null value, text with half of a surrogate pair) and for
// containers nested deeper than MaxDepth (a container made to hold itself among them).
Result<QByteArray> write(const PlistValue &value);

// Containers may nest at most this deep; deeper input is refused.
constexpr int MaxDepth = 512;

} // namespace BinaryPlist
