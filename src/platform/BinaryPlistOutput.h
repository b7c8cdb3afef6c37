#pragma once

#include "BinaryPlistFormat.h"
#include "Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

// The bytes of a binary property list as BinaryPlistWriter writes them: each object goes in as
// soon as it is met, so the writer holds no list of objects besides their offsets.
//
// The size of a reference follows from the number of objects, which is known only at the end.
// Containers therefore get 4-byte references (an index always fits), written in place as their
// children get their indexes; narrowReferences() then rewrites them to the size the count needs,
// moving the objects down in one pass. Most large files need 4 bytes anyway.
//
// With a sink, the bytes known to be final can leave the buffer as the file is made (spill()), so
// that a large file is never held whole: the start of the file, where references are still set,
// stays, and the rest goes to the sink at its place in the file.
class BinaryPlistOutput
{
public:
    static constexpr int WideRef = 4;
    // Writes bytes at offset in the file.
    using Sink = std::function<Status(qint64 offset, QByteArrayView bytes)>;

    explicit BinaryPlistOutput(qsizetype sizeGuess = 0, Sink sink = {});

    // The position in the file.
    qsizetype pos() const { return m_pos + m_spilled; }
    bool hasSink() const { return bool(m_sink); }
    // The bytes held past the start that stays.
    qsizetype unspilled() const { return m_pos - m_kept; }

    void ensure(qsizetype n)
    {
        if (m_pos + n > m_bytes.size())
            grow(n);
    }
    void putByte(uchar b) { m_buffer[m_pos++] = b; }
    void putUInt(std::uint64_t value, int size)
    {
        switch (size) {
        case 1: m_buffer[m_pos] = uchar(value); break;
        case 2: qToBigEndian(quint16(value), m_buffer + m_pos); break;
        case 4: qToBigEndian(quint32(value), m_buffer + m_pos); break;
        default: qToBigEndian(quint64(value), m_buffer + m_pos); break;
        }
        m_pos += size;
    }
    void putMarkerAndCount(uchar marker, std::uint64_t count)
    {
        ensure(10);
        if (count < 15) {
            putByte(uchar(marker | count));
            return;
        }
        putByte(uchar(marker | 0x0F));
        putIntegerBody(count);
    }
    // An unsigned integer object of the fewest of 1, 2, 4 or 8 bytes, without ensure().
    void putIntegerBody(std::uint64_t value)
    {
        const int size = byteCount(value);
        putByte(uchar(BinaryPlistFormat::MarkerInt | (size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3)));
        putUInt(value, size);
    }
    // Answers false for text with half of a surrogate pair (written all the same).
    bool putString(const QString &text);
    void putUid(std::uint64_t uid)
    {
        ensure(9);
        const int size = byteCount(uid);
        putByte(uchar(BinaryPlistFormat::MarkerUid | (size - 1)));
        putUInt(uid, size);
    }
    void putDouble(uchar marker, std::uint64_t bits)
    {
        ensure(9);
        putByte(marker);
        putUInt(bits, 8);
    }
    void putData(const QByteArray &data);

    // A container's marker and count, and room for refs references; answers where they go (in
    // the file).
    qsizetype putContainer(uchar marker, std::uint64_t count, size_t refs)
    {
        putMarkerAndCount(marker, count);
        ensure(qsizetype(refs) * WideRef);
        const qsizetype base = pos();
        m_pos += qsizetype(refs) * WideRef;
        return base;
    }
    void setRef(qsizetype base, size_t i, quint32 index)
    {
        // A reference lies in the start that is kept, or among the bytes not spilled yet.
        qToBigEndian(index, m_buffer + (base < m_kept ? base : base - m_spilled) + qsizetype(i) * WideRef);
    }

    // Sends the bytes from keep (the same every time) to the end to the sink; the bytes before
    // keep stay until finish(). Every reference past keep must be set already, and references
    // must have their wide size for good (no narrowReferences() later).
    Status spill(qsizetype keep);
    bool hasSpilled() const { return m_spilled > 0; }
    // Sends what is held to the sink, the start last.
    Status finish();

    // Rewrites the references of the objects starting at offsets (in order, the last one ending
    // at pos()) to refSize bytes, and the offsets to where the objects are then.
    void narrowReferences(std::vector<std::uint64_t> &offsets, int refSize);

    // The bytes written (the buffer is given up).
    QByteArray take();

    // The fewest of 1, 2, 4 or 8 bytes in which value fits. Foundation uses only these sizes, and
    // it also requires that the object count and the offset table's position fit (not just the
    // largest reference and offset), so the counts are passed here rather than the largest index.
    static int byteCount(std::uint64_t value)
    {
        if (value < (1u << 8))
            return 1;
        if (value < (1u << 16))
            return 2;
        if (value < (std::uint64_t(1) << 32))
            return 4;
        return 8;
    }

private:
    void grow(qsizetype n);

    QByteArray m_bytes;
    uchar *m_buffer = nullptr;
    qsizetype m_pos = 0; // in the buffer
    // Once spilled: the buffer holds the file's first m_kept bytes, then the bytes from
    // m_kept + m_spilled on.
    Sink m_sink;
    qsizetype m_kept = 0;
    qsizetype m_spilled = 0;
};
