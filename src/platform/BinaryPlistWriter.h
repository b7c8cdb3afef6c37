#pragma once

#include "PlistValue.h"
#include "Result.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <vector>

// Writes one binary property list (see BinaryPlistFormat.h); BinaryPlist::write is the way in.
// The tree is first flattened into a list of objects (equal strings, most repeated scalars and
// shared containers once each), which fixes the reference size; then the objects, the offset
// table and the trailer go into one buffer.
class BinaryPlistWriter
{
public:
    Result<QByteArray> write(const PlistValue &value);

private:
    // A number, date or UID as it is written; equal keys are written once.
    struct ScalarKey
    {
        std::uint64_t bits;
        quint8 kind;
    };
    // One object of the file: a value, or a dictionary key (which is a QString, not a value).
    struct Object
    {
        const PlistValue *value;
        const QString *key;
        quint32 firstRef; // into m_refs, for containers
    };

    bool flatten(const PlistValue &value, int depth, quint32 &index);
    quint32 addString(const QString &text, const PlistValue *value);
    quint32 addScalar(const PlistValue &value, ScalarKey key);
    quint32 addDictionaryKey(const QString &key);
    quint32 addObject(const PlistValue *value, const QString *key, quint32 firstRef = 0)
    {
        m_objects.push_back(Object{value, key, firstRef});
        return quint32(m_objects.size() - 1);
    }

    void ensure(qsizetype n)
    {
        if (m_pos + n > m_out.size()) {
            m_out.resize(std::max(m_out.size() * 2, m_pos + n));
            m_buffer = reinterpret_cast<uchar *>(m_out.data());
        }
    }
    void putByte(uchar b) { m_buffer[m_pos++] = b; }
    void putUInt(std::uint64_t value, int size)
    {
        switch (size) {
        case 1: m_buffer[m_pos] = uchar(value); break;
        case 2: qToBigEndian(quint16(value), m_buffer + m_pos); break;
        case 4: qToBigEndian(quint32(value), m_buffer + m_pos); break;
        case 8: qToBigEndian(quint64(value), m_buffer + m_pos); break;
        default:
            for (int i = 0; i < size; ++i)
                m_buffer[m_pos + i] = uchar(value >> (8 * (size - 1 - i)));
        }
        m_pos += size;
    }
    void putMarkerAndCount(uchar marker, std::uint64_t count);
    void putString(const QString &text);
    void putObject(const Object &object);

    std::vector<Object> m_objects;
    std::vector<quint32> m_refs;
    // Equal strings are written once, as Foundation does. Dictionary keys repeat most (the same
    // few keys in thousands of records) and usually share their text, so a small table keyed by
    // the text's address answers them without hashing the text.
    QHash<QString, quint32> m_strings;
    struct KeySlot
    {
        const QChar *text = nullptr;
        qsizetype size = -1;
        quint32 index = 0;
    };
    std::vector<KeySlot> m_recentKeys = std::vector<KeySlot>(1024); // on the heap: 24 KiB
    // Numbers, dates and UIDs repeat too (a class reference in every record, small counts). A
    // table of recent ones finds most repeats without the cost of a hash of every scalar; a
    // repeat it misses is merely written twice.
    struct ScalarSlot
    {
        ScalarKey key{~std::uint64_t(0), 0};
        quint32 index = 0;
    };
    std::vector<ScalarSlot> m_recentScalars = std::vector<ScalarSlot>(4096); // 96 KiB
    // Containers shared between several places are written once. They are registered only once
    // their children are done, so a container that (through misuse of arrayRef) holds itself
    // runs into the depth limit instead of turning into a cyclic file.
    QHash<const void *, quint32> m_containers;
    QString m_error;

    QByteArray m_out;
    uchar *m_buffer = nullptr;
    qsizetype m_pos = 0;
    int m_refSize = 1;
};
