#pragma once

#include "BinaryPlistFormat.h"
#include "LargeTable.h"
#include "PlistValue.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The objects of one binary property list (see BinaryPlistFormat.h) read where they lie in the
// bytes, one at a time and only when asked for: the header, trailer and offset table are checked
// by open(), every object's offset, size and references when it is read. BinaryPlistReader builds
// a whole value tree on it; the keyed unarchiver decodes archives from it straight into records,
// with no tree in between.
//
// The bytes are shared, not copied. Every check answers false with a message in error(); the first
// message is kept.
class BinaryPlistView
{
public:
    explicit BinaryPlistView(const QByteArray &bytes)
        : m_bytes(bytes)
        , m_data(reinterpret_cast<const uchar *>(m_bytes.constData()))
        , m_size(m_bytes.size())
    { }

    // Checks the header, the trailer and that the offset table lies inside the file.
    bool open();
    // Reads every object the top object leads to once, with every check BinaryPlistReader makes:
    // offsets, markers and sizes, references in range, dictionary keys that are strings, valid
    // text, no reference cycle, no nesting deeper than BinaryPlist::MaxDepth. A file passes
    // exactly when the reader would read it, but no value is made: the objects are then read
    // where they lie, each as often as it is needed.
    bool check();

    std::uint64_t objectCount() const { return m_objectCount; }
    std::uint64_t topObject() const { return m_topObject; }
    const QString &error() const { return m_error; }

    // The type nibble of object index (one of the Marker values with the low nibble cleared, or
    // the whole marker for null, booleans and fill), after checking index and its offset.
    bool typeOf(std::uint64_t index, uchar &type)
    {
        qsizetype pos = 0;
        if (!locate(index, pos))
            return false;
        const uchar marker = m_data[pos];
        type = (marker & 0xF0) == 0 ? marker : uchar(marker & 0xF0);
        return true;
    }

    // A container: its element count and where its references start (a dictionary's keys, then
    // its values), checked to lie inside the object area.
    struct Container
    {
        std::uint64_t count = 0;
        const uchar *refs = nullptr;
        bool isDictionary = false;
    };
    bool container(std::uint64_t index, Container &out)
    {
        qsizetype pos = 0;
        if (!locate(index, pos))
            return false;
        return containerAt(index, pos, out);
    }
    std::uint64_t ref(const uchar *p) const { return BinaryPlistFormat::readUInt(p, m_refSize); }
    int refSize() const { return m_refSize; }

    // The value of a UID object of at most 8 bytes (as every writer writes them), read at once;
    // false for anything else and for damage, which scalar() then reports.
    bool smallUid(std::uint64_t index, std::optional<std::uint64_t> &uid)
    {
        if (index >= m_objectCount)
            return false;
        const std::uint64_t pos = BinaryPlistFormat::readUInt(
            m_data + m_offsetTable + index * std::uint64_t(m_offsetSize), m_offsetSize);
        if (pos < std::uint64_t(BinaryPlistFormat::HeaderSize) || pos >= std::uint64_t(m_end))
            return false;
        const uchar marker = m_data[pos];
        const int size = (marker & 0x0F) + 1;
        if ((marker & 0xF0) != BinaryPlistFormat::MarkerUid || size > 8 ||
            std::uint64_t(m_end) - pos - 1 < std::uint64_t(size))
            return false;
        uid = BinaryPlistFormat::readUInt(m_data + pos + 1, size);
        return true;
    }
    // Any object that is not a container; a container answers false with a message.
    bool scalar(std::uint64_t index, PlistValue &out);
    // Whether string object index holds text; compared where it lies when it is ASCII.
    bool textEquals(std::uint64_t index, const QString &text, bool &equal);
    bool string(std::uint64_t index, QString &text)
    {
        qsizetype pos = 0;
        return locate(index, pos) && readString(index, pos, text);
    }
    bool tooDeep();
    bool fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }
    bool badReference(std::uint64_t index)
    {
        return fail(QCoreApplication::translate(
                        "BinaryPlistView",
                        "The property list is damaged: a reference points to object %1, but the "
                        "file has only %2 objects.")
                        .arg(index)
                        .arg(m_objectCount));
    }

protected:
    bool truncated(std::uint64_t index)
    {
        return fail(
            QCoreApplication::translate(
                "BinaryPlistView", "The property list is truncated: object %1 runs past the end of the data.")
                .arg(index));
    }
    bool badOffset(std::uint64_t index, std::uint64_t offset);

    bool objectOffset(std::uint64_t index, qsizetype &offset)
    {
        const std::uint64_t value = BinaryPlistFormat::readUInt(
            m_data + m_offsetTable + index * std::uint64_t(m_offsetSize), m_offsetSize);
        if (value < std::uint64_t(BinaryPlistFormat::HeaderSize) || value >= std::uint64_t(m_end))
            return badOffset(index, value);
        offset = qsizetype(value);
        return true;
    }
    bool locate(std::uint64_t index, qsizetype &pos)
    {
        if (index >= m_objectCount)
            return badReference(index);
        return objectOffset(index, pos);
    }
    bool containerAt(std::uint64_t index, qsizetype pos, Container &out);
    bool readCount(std::uint64_t index, qsizetype &pos, std::uint64_t &count)
    {
        const uchar marker = m_data[pos];
        if ((marker & 0x0F) != 0x0F) {
            ++pos;
            count = marker & 0x0F;
            return true;
        }
        return readLongCount(index, pos, count);
    }
    // readCount() of a count in an integer object after the marker.
    bool readLongCount(std::uint64_t index, qsizetype &pos, std::uint64_t &count);
    bool readScalar(std::uint64_t index, qsizetype pos, PlistValue &out);
    bool readString(std::uint64_t index, qsizetype pos, QString &text);
    bool readData(std::uint64_t index, qsizetype pos, QByteArray &bytes);
    // readString()'s checks without making the text.
    bool checkString(std::uint64_t index, qsizetype pos);
    // check() of one object; state holds, per object, 0 (not seen), 1 (being checked) or 2 plus
    // the height of its subtree (see BinaryPlistReader).
    bool checkObject(std::uint64_t index, int depth, LargeTable<quint16> &state, int &height);

    QByteArray m_bytes;
    const uchar *m_data;
    qsizetype m_size;
    qsizetype m_end = 0; // the trailer's start, then the objects' end: they lie in [HeaderSize, m_end)
    int m_refSize = 0;
    int m_offsetSize = 0;
    std::uint64_t m_objectCount = 0;
    std::uint64_t m_offsetTable = 0;
    std::uint64_t m_topObject = 0;
    QString m_error;
};
