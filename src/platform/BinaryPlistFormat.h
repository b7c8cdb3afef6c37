#pragma once

#include <QtEndian>
#include <QtGlobal>

#include <cstdint>

// Layout of "bplist00" (as published in CFBinaryPList.c):
//
//   header   "bplist00"
//   objects  each starts with a marker byte: the high nibble is the type, the low nibble a size
//            or a count (0xF: the count follows as an integer object)
//   offsets  one big-endian integer of offsetIntSize bytes per object: where the object starts
//   trailer  32 bytes: 5 unused, sortVersion, offsetIntSize, objectRefSize, numObjects (8),
//            topObject (8), offsetTableOffset (8), all big-endian
//
// Containers hold object references (indices into the offset table) of objectRefSize bytes.
namespace BinaryPlistFormat {

inline constexpr char Magic[] = "bplist00";
inline constexpr qsizetype HeaderSize = 8;
inline constexpr qsizetype TrailerSize = 32;

enum Marker : quint8 {
    MarkerNull = 0x00,
    MarkerFalse = 0x08,
    MarkerTrue = 0x09,
    MarkerFill = 0x0F,
    MarkerInt = 0x10,
    MarkerReal = 0x20,
    MarkerDate = 0x33,
    MarkerData = 0x40,
    MarkerAscii = 0x50,
    MarkerUtf16 = 0x60,
    MarkerUid = 0x80,
    MarkerArray = 0xA0,
    MarkerOrderedSet = 0xB0,
    MarkerSet = 0xC0,
    MarkerDict = 0xD0,
};

// A big-endian unsigned integer of size bytes (1 to 8), as offsets, references and counts are.
inline std::uint64_t readUInt(const uchar *p, int size)
{
    switch (size) {
    case 1: return p[0];
    case 2: return qFromBigEndian<quint16>(p);
    case 4: return qFromBigEndian<quint32>(p);
    case 8: return qFromBigEndian<quint64>(p);
    default: {
        std::uint64_t v = 0;
        for (int i = 0; i < size; ++i)
            v = (v << 8) | p[i];
        return v;
    }
    }
}

} // namespace BinaryPlistFormat
