#pragma once

#include "PlistValue.h"
#include "Result.h"

#include <QByteArray>

// The binary property list format "bplist00": a header, the objects, an offset table and a
// 32-byte trailer giving the offset and reference sizes, the object count, the top object and
// the offset table's position.
namespace BinaryPlist {

// True when the bytes start with the binary header "bplist00".
bool hasHeader(const QByteArray &bytes);

// Reads a whole binary property list. Malformed input of any kind (truncation, a bad trailer,
// offsets or references out of range, reference cycles, counts larger than the file, nesting
// deeper than MaxDepth) answers an error that says what is wrong; it never crashes, hangs or
// allocates more than a small multiple of the input's size.
Result<PlistValue> read(const QByteArray &bytes);

// Writes value as a binary property list. Text that is not plain ASCII is written as UTF-16,
// as Foundation does. Fails only for values that have no binary form (a null value).
Result<QByteArray> write(const PlistValue &value);

// Containers may nest at most this deep; deeper input is refused.
constexpr int MaxDepth = 512;

} // namespace BinaryPlist
