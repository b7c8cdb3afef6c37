/*
 * Maps texts to the index a writer gave each, in an open-addressing table with linear probing.
 * hashOf mixes a text's UTF-16 bytes eight at a time from a per-process seed. findOrAdd looks a
 * text up first, grows the table before it would pass half full, then puts the new slot in the
 * first free place after the hash's home slot. Slots point into the callers' strings, so lookups
 * read those strings directly.
 */
#include "PlistStringTable.h"

#include <QHashSeed>

#include <cstring>

namespace {

constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ull;

std::uint64_t mix(std::uint64_t h, std::uint64_t word)
{
    h = (h ^ word) * Multiplier;
    return h ^ (h >> 29);
}

} // namespace

// Eight bytes at a time, seeded per process as QHash is, so that no file can be made of texts
// that all fall on one slot.
std::uint64_t PlistStringTable::hashOf(const QString &text)
{
    // Made once per process; or-ing in 1 keeps the seed from being 0.
    static const std::uint64_t seed = std::uint64_t(QHashSeed::globalSeed()) | 1;
    const char *p = reinterpret_cast<const char *>(text.constData());
    size_t bytes = size_t(text.size()) * 2;
    // The length goes into the start because the last word is padded with zeros: "a" and "a"
    // followed by U+0000 fill the same last word but have 2 and 4 bytes.
    std::uint64_t h = seed ^ bytes;
    for (; bytes >= 8; bytes -= 8, p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = mix(h, word);
    }
    if (bytes > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, bytes);
        h = mix(h, word);
    }
    // A last multiply and fold carries the high bits down into the low bits that the mask keeps.
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 32);
}

quint32 PlistStringTable::find(const QString &text, std::uint64_t hash) const
{
    // A table that was never added to has no slots, and its mask would wrap around.
    if (m_slots.empty())
        return None;
    const size_t mask = m_slots.size() - 1;
    // The probe cannot run forever: at most half the slots are used, so an empty one always ends
    // it.
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (slot.index == None)
            return None;
        if (slot.hash == hash && slot.size == text.size() &&
            (slot.text == text.constData() ||
             std::memcmp(slot.text, text.constData(), size_t(text.size()) * 2) == 0))
            return slot.index;
    }
}

quint32 PlistStringTable::findOrAdd(const QString &text, quint32 index)
{
    const std::uint64_t hash = hashOf(text);
    if (const quint32 found = find(text, hash); found != None)
        return found;
    // The first add grows an empty table to 1024 slots. With 1024 slots, 511 used passes (1024 is
    // not over 1024) but 512 used grows the table to 2048.
    if (2 * (m_used + 1) > m_slots.size())
        grow();
    const size_t mask = m_slots.size() - 1;
    size_t i = size_t(hash) & mask;
    while (m_slots[i].index != None)
        i = (i + 1) & mask;
    m_slots[i] = Slot{hash, text.constData(), text.size(), index};
    ++m_used;
    return None;
}

void PlistStringTable::clear()
{
    // Swapping with an empty vector gives the memory back, which clear() on the vector would not.
    std::vector<Slot>().swap(m_slots);
    m_used = 0;
}

void PlistStringTable::grow()
{
    // Doubling keeps the count a power of two, so size - 1 stays a mask.
    std::vector<Slot> old(std::max<size_t>(m_slots.size() * 2, 1024));
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot &slot : old) {
        if (slot.index == None)
            continue;
        // Each slot is placed again by its stored hash, so no text is hashed or read twice.
        size_t i = size_t(slot.hash) & mask;
        while (m_slots[i].index != None)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}
