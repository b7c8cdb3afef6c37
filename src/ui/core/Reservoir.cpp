/*
 * Keeps the switched-off part of a fixed key list in memory and mirrors it to one settings array
 * stored under the set's name. The constructor loads and cleans that array through readStored.
 * Every change made here goes through store(), which raises m_storing so that followStoredValue
 * ignores the settings' own valueChanged echo. A change made to the stored value from elsewhere is
 * read back in and reported with changed().
 */
#include "Reservoir.h"

#include <Settings.h>

Reservoir::Reservoir(Settings &settings, const QString &name, const QString &commaSeparatedKeys,
                     QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_name(name)
    , m_keys(commaSeparatedKeys.split(u',', Qt::SkipEmptyParts))
{
    // When something was dropped, the cleaned list is written back. A stored value that is not an
    // array becomes an empty array here, not an absent one.
    bool dropped = false;
    m_off = readStored(&dropped);
    if (dropped) {
        store();
        m_settings.synchronize();
    }
    // Picks up edits that other code makes to the same settings key.
    connect(&m_settings, &Settings::valueChanged, this, &Reservoir::followStoredValue);
}

unsigned Reservoir::count() const
{
    return unsigned(m_off.size());
}

unsigned Reservoir::max() const
{
    return unsigned(m_keys.size());
}

void Reservoir::reset()
{
    // Taken before clearing, so that changed() is emitted only when some key was actually off.
    const bool wasOff = !m_off.isEmpty();
    m_off.clear();
    m_storing = true;
    m_settings.removeValue(m_name);
    m_storing = false;
    m_settings.synchronize();
    if (wasOff)
        emit changed();
}

void Reservoir::set()
{
    // The comparison includes order. Off ["b","a"] against keys ["a","b"] counts as a change and
    // emits changed(), although the same keys are off.
    const bool changes = m_off != m_keys;
    m_off = m_keys;
    store();
    m_settings.synchronize();
    if (changes)
        emit changed();
}

bool Reservoir::onForKey(const QString &key) const
{
    return !m_off.contains(key);
}

void Reservoir::setOn(bool on, const QString &key)
{
    // Already in that state: nothing is stored and no signal is sent.
    if (onForKey(key) == on)
        return;
    // m_off holds each key at most once, because readStored removes repeats and a key is appended
    // only while it is on. lastIndexOf therefore finds that single entry.
    if (on)
        m_off.removeAt(m_off.lastIndexOf(key));
    else
        m_off.append(key);
    store();
    emit changed();
}

void Reservoir::store()
{
    PlistArray array;
    array.reserve(m_off.size());
    for (const QString &key : std::as_const(m_off))
        array.append(PlistValue::string(key));
    m_storing = true;
    m_settings.setValue(m_name, PlistValue::array(std::move(array)));
    m_storing = false;
}

void Reservoir::followStoredValue(const QString &key)
{
    // Ignores this object's own writes and every other settings key.
    if (m_storing || key != m_name)
        return;
    bool dropped = false;
    const QStringList stored = readStored(&dropped);
    // Here the cleaned list is only adopted; any dropped entries are not written back.
    if (stored == m_off)
        return;
    m_off = stored;
    emit changed();
}

QStringList Reservoir::readStored(bool *dropped) const
{
    *dropped = false;
    const PlistValue stored = m_settings.value(m_name);
    // An absent value means all keys are on and is not counted as dropped.
    if (stored.isNull())
        return {};
    if (!stored.isArray()) {
        *dropped = true;
        return {};
    }
    QStringList off;
    for (const PlistValue &entry : stored.toArray()) {
        // A repeated key would need as many switches to come back on as it has entries.
        if (entry.isString() && m_keys.contains(entry.toString()) && !off.contains(entry.toString()))
            off.append(entry.toString());
        else
            *dropped = true;
    }
    return off;
}
