#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// The strings a writer has written already, by their text, with the index of each. The table
// refers to the texts where they lie rather than holding copies of them, so they must stay put
// while it is used (a writer's input does not change while it is written); a table of a hundred
// thousand file paths then costs neither a copy nor a reference count per path.
class PlistStringTable
{
public:
    static constexpr quint32 None = ~quint32(0);

    // The index of text, or None when it is not in the table.
    quint32 find(const QString &text) const { return find(text, hashOf(text)); }
    // The index of text when it is in the table already; otherwise adds it with index and answers
    // None.
    quint32 findOrAdd(const QString &text, quint32 index);
    void clear();

private:
    struct Slot
    {
        std::uint64_t hash = 0;
        const QChar *text = nullptr;
        qsizetype size = 0;
        quint32 index = None;
    };

    static std::uint64_t hashOf(const QString &text);
    quint32 find(const QString &text, std::uint64_t hash) const;
    void grow();

    std::vector<Slot> m_slots; // a power of two of them, at most half used
    size_t m_used = 0;
};
