#include "BinaryPlistOutput.h"

#include "PlistText.h"

using namespace BinaryPlistFormat;

BinaryPlistOutput::BinaryPlistOutput(qsizetype sizeGuess, Sink sink)
    : m_sink(std::move(sink))
{
    // Pages of a large buffer that are never written cost no memory, so a generous guess is cheap.
    m_bytes.resize(HeaderSize + TrailerSize + std::max<qsizetype>(sizeGuess, 4096));
    m_buffer = reinterpret_cast<uchar *>(m_bytes.data());
    std::memcpy(m_buffer, Magic, HeaderSize);
    m_pos = HeaderSize;
}

void BinaryPlistOutput::grow(qsizetype n)
{
    // Grown in place where the allocator can (large blocks are remapped, not copied).
    m_bytes.resize(std::max(m_bytes.size() * 2, m_pos + n));
    m_buffer = reinterpret_cast<uchar *>(m_bytes.data());
}

bool BinaryPlistOutput::putString(const QString &text)
{
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    // Written as ASCII in one pass that also notes whether any character is beyond it; the rare
    // text that is goes again, as UTF-16.
    const qsizetype start = m_pos;
    putMarkerAndCount(MarkerAscii, std::uint64_t(n));
    ensure(n);
    uchar *out = m_buffer + m_pos;
    char16_t beyond = 0;
    for (qsizetype i = 0; i < n; ++i) {
        out[i] = uchar(units[i]);
        beyond |= units[i];
    }
    if (beyond < 0x80) {
        m_pos += n;
        return true;
    }
    m_pos = start;
    putMarkerAndCount(MarkerUtf16, std::uint64_t(n));
    ensure(2 * n);
    qToBigEndian<quint16>(units, n, m_buffer + m_pos);
    m_pos += 2 * n;
    // Half a surrogate pair is no text; the reader refuses it, so it is not written either.
    return PlistText::unpairedSurrogate(text) < 0;
}

void BinaryPlistOutput::putData(const QByteArray &data)
{
    putMarkerAndCount(MarkerData, std::uint64_t(data.size()));
    ensure(data.size());
    if (!data.isEmpty())
        std::memcpy(m_buffer + m_pos, data.constData(), size_t(data.size()));
    m_pos += data.size();
}

void BinaryPlistOutput::narrowReferences(std::vector<std::uint64_t> &offsets, int refSize)
{
    if (refSize == WideRef || offsets.empty())
        return;
    // Every object moves down (or stays), so one pass from the front overwrites only what it
    // has read already.
    qsizetype to = qsizetype(offsets.front());
    for (size_t i = 0; i < offsets.size(); ++i) {
        const qsizetype from = qsizetype(offsets[i]);
        const qsizetype end = i + 1 < offsets.size() ? qsizetype(offsets[i + 1]) : m_pos;
        offsets[i] = std::uint64_t(to);
        const uchar marker = m_buffer[from];
        const uchar type = marker & 0xF0;
        if (type != MarkerArray && type != MarkerDict) {
            std::memmove(m_buffer + to, m_buffer + from, size_t(end - from));
            to += end - from;
            continue;
        }
        // The marker, and the count as an integer object when it is 15 or more.
        qsizetype header = 1;
        if ((marker & 0x0F) == 0x0F)
            header += 1 + (qsizetype(1) << (m_buffer[from + 1] & 0x0F));
        std::memmove(m_buffer + to, m_buffer + from, size_t(header));
        to += header;
        for (qsizetype p = from + header; p < end; p += WideRef) {
            const quint32 index = qFromBigEndian<quint32>(m_buffer + p);
            if (refSize == 1)
                m_buffer[to] = uchar(index);
            else
                qToBigEndian(quint16(index), m_buffer + to);
            to += refSize;
        }
    }
    m_pos = to;
}

Status BinaryPlistOutput::spill(qsizetype keep)
{
    if (m_spilled == 0)
        m_kept = keep;
    const qsizetype n = m_pos - m_kept;
    if (n <= 0)
        return {};
    if (Status sent = m_sink(qint64(m_kept + m_spilled), QByteArrayView(m_buffer + m_kept, n)); !sent)
        return sent;
    m_spilled += n;
    m_pos = m_kept;
    return {};
}

Status BinaryPlistOutput::finish()
{
    if (m_spilled == 0)
        return m_sink(0, QByteArrayView(m_buffer, m_pos));
    if (Status sent = spill(m_kept); !sent)
        return sent;
    return m_sink(0, QByteArrayView(m_buffer, m_kept));
}

QByteArray BinaryPlistOutput::take()
{
    m_bytes.resize(m_pos);
    m_buffer = nullptr;
    m_pos = 0;
    return std::move(m_bytes);
}
