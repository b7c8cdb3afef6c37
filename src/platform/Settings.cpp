/*
 * Keeps the user's settings as stored values over registered defaults, and reads each key from the
 * stored layer first. The constructor loads the file once: a read failure blocks all writing, and
 * a parse failure first keeps a copy of the bytes. Every change passes through storeChange(),
 * which marks the store dirty, starts the save timer and emits valueChanged only when the
 * effective value moved. synchronize() writes the stored layer and clears the dirty flag only
 * after a successful write.
 */
#include "Settings.h"

#include "NumberText.h"
#include "Plist.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

Settings::Settings(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(path)
{
    // start() restarts an active timer, so all changes made in one pass of the event loop end in
    // one write.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(0);
    // The Status is dropped here; after a failed write m_dirty stays set, so the next change
    // retries.
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { synchronize(); });
    load();
}

Settings::~Settings() = default;

QString Settings::preferencesFolder()
{
    return QDir::homePath() + u"/Library/Preferences";
}

QString Settings::pathForDomain(const QString &domain)
{
    return preferencesFolder() + u'/' + domain + u".plist";
}

void Settings::load()
{
    const QFileInfo info(m_path);
    // A missing file is no error: the store starts empty and loadError() stays empty.
    if (!info.exists())
        return;

    QFile file(m_path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // Covers a failed open and a failed read alike; nothing is parsed or copied then.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        // We cannot even keep a copy of what is there, so saving would destroy it.
        m_writeBlocked = true;
        m_loadError = tr("The settings file “%1” could not be read (%2). The default settings apply, "
                         "and changes will not be saved.")
                          .arg(QDir::toNativeSeparators(m_path), file.errorString());
        return;
    }

    const Result<PlistValue> parsed = Plist::read(bytes);
    if (parsed && parsed->isDictionary()) {
        m_persistent = parsed->toDictionary();
        return;
    }
    // A file that parses to, say, an array gets the fixed reason; a parse failure passes the
    // reader's message on.
    const QString reason = parsed ? tr("it does not hold a list of settings") : parsed.error();
    m_loadError = keepDamagedCopy(bytes, reason);
}

// Keeps the damaged bytes under a new name beside the file and answers the message for the user.
// The damaged file itself stays in place until the next save replaces it.
QString Settings::keepDamagedCopy(const QByteArray &bytes, const QString &reason)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = m_path + u".damaged-" + stamp;
    QString error;
    // Tries base, base-2, … base-999, so two damaged loads in the same second give base and
    // base-2; only a name that already exists moves on, and any other open failure ends the
    // search.
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = n == 1 ? base : base + u'-' + QString::number(n);
        QFile copy(candidate);
        // NewOnly refuses an existing name (O_EXCL), so an earlier copy is never overwritten.
        if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            if (QFileInfo::exists(candidate))
                continue;
            error = copy.errorString();
            break;
        }
        // A short write or a failed flush removes the partial copy.
        if (copy.write(bytes) == bytes.size() && copy.flush()) {
            copy.close();
            m_damagedCopyPath = candidate;
            // The next save writes a good file in place of the damaged one.
            m_dirty = true;
            return tr("The settings file “%1” is damaged (%2). It was kept as “%3”, and the default "
                      "settings apply.")
                .arg(QDir::toNativeSeparators(m_path), reason, QDir::toNativeSeparators(candidate));
        }
        error = copy.errorString();
        copy.remove();
        break;
    }
    // Empty only when all 999 names were taken.
    if (error.isEmpty())
        error = tr("no free name was found beside it");
    // Without a copy, the damaged file stays the only record of the old settings, so it must not
    // be overwritten.
    m_writeBlocked = true;
    return tr("The settings file “%1” is damaged (%2), and no copy of it could be kept (%3). The default "
              "settings apply, and changes will not be saved so that the file stays as it is.")
        .arg(QDir::toNativeSeparators(m_path), reason, error);
}

void Settings::registerDefaults(const PlistDictionary &defaults)
{
    for (const auto &[key, newValue] : defaults) {
        // Compared on the effective value: a stored value masks its default, so registering a new
        // default under that key emits nothing.
        const PlistValue old = value(key);
        m_registered.insert(key, newValue);
        if (value(key) != old)
            emit valueChanged(key);
    }
}

PlistValue Settings::value(const QString &key) const
{
    if (const PlistValue *stored = m_persistent.find(key))
        return *stored;
    return m_registered.value(key);
}

bool Settings::boolForKey(const QString &key) const
{
    return boolFromValue(value(key));
}

qint64 Settings::integerForKey(const QString &key) const
{
    return integerFromValue(value(key));
}

double Settings::doubleForKey(const QString &key) const
{
    return doubleFromValue(value(key));
}

QString Settings::stringForKey(const QString &key) const
{
    return stringFromValue(value(key));
}

PlistArray Settings::arrayForKey(const QString &key) const
{
    const PlistValue v = value(key);
    return v.isArray() ? v.toArray() : PlistArray();
}

void Settings::setValue(const QString &key, const PlistValue &newValue)
{
    // A null value is never stored; it removes the key instead.
    if (newValue.isNull()) {
        removeValue(key);
        return;
    }
    const PlistValue *stored = m_persistent.find(key);
    // Equality ignores integer width, so storing integer(5, 4) over a stored integer(5) marks
    // nothing dirty.
    if (stored && *stored == newValue)
        return;
    // For a key that only has a default, old is that default: storing an equal value still writes
    // it to the file but emits nothing.
    const PlistValue old = value(key);
    m_persistent.insert(key, newValue);
    storeChange(key, old);
}

void Settings::setBool(const QString &key, bool v)
{
    setValue(key, PlistValue::boolean(v));
}

void Settings::setInteger(const QString &key, qint64 v)
{
    setValue(key, PlistValue::integer(v));
}

void Settings::setDouble(const QString &key, double v)
{
    setValue(key, PlistValue::real(v));
}

void Settings::setString(const QString &key, const QString &v)
{
    setValue(key, PlistValue::string(v));
}

void Settings::removeValue(const QString &key)
{
    // Only stored keys are removed; afterwards the registered default shows through again.
    if (!m_persistent.contains(key))
        return;
    const PlistValue old = value(key);
    m_persistent.remove(key);
    storeChange(key, old);
}

void Settings::setValuesForKeysWithDictionary(const PlistDictionary &values)
{
    for (const auto &[key, v] : values)
        setValue(key, v);
}

void Settings::storeChange(const QString &key, const PlistValue &oldEffective)
{
    m_dirty = true;
    scheduleSave();
    if (value(key) != oldEffective)
        emit valueChanged(key);
}

// While writes are blocked no timer starts, though changes still mark the store dirty.
void Settings::scheduleSave()
{
    // Without an event loop the owner saves with synchronize(); QTimer needs one to fire.
    if (QCoreApplication::instance() && !m_writeBlocked)
        m_saveTimer.start();
}

Status Settings::synchronize()
{
    if (!m_dirty)
        return {};
    if (m_writeBlocked) {
        return Error{tr("The settings could not be saved because the settings file “%1” could not be "
                        "read and is left as it is.")
                         .arg(QDir::toNativeSeparators(m_path))};
    }
    // Stopped so a pending timeout does not run this save a second time.
    m_saveTimer.stop();
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        return Error{tr("The settings could not be saved because the folder “%1” could not be created.")
                         .arg(QDir::toNativeSeparators(folder))};
    }
    const Status written =
        Plist::writeFile(m_path, PlistValue::dictionary(m_persistent), Plist::Format::Binary);
    // m_dirty stays set, so a later call writes again.
    if (!written)
        return written;
    m_dirty = false;
    return {};
}

std::optional<PlistDictionary> Settings::persistentDomainForName(const QString &name) const
{
    // Refusing empty names and slashes keeps the path a file directly in this store's folder.
    if (name.isEmpty() || name.contains(u'/'))
        return std::nullopt;
    const QString domainPath = QFileInfo(m_path).absolutePath() + u'/' + name + u".plist";
    // The own file answers the in-memory values, unsaved changes included; other domains are read
    // from disk on each call.
    if (QFileInfo(domainPath).absoluteFilePath() == QFileInfo(m_path).absoluteFilePath())
        return m_persistent;
    const Result<PlistValue> read = Plist::readFile(domainPath);
    if (!read || !read->isDictionary())
        return std::nullopt;
    return read->toDictionary();
}

bool Settings::boolFromValue(const PlistValue &value)
{
    if (value.isString())
        return NumberText::toBool(value.toString());
    return value.toBool(); // numbers: non-zero is true; anything else is false
}

qint64 Settings::integerFromValue(const PlistValue &value)
{
    if (value.isString())
        return NumberText::toInteger(value.toString());
    return value.toInt64(); // reals are truncated, booleans are 1 and 0
}

double Settings::doubleFromValue(const PlistValue &value)
{
    if (value.isString())
        return NumberText::toDouble(value.toString());
    return value.toDouble();
}

QString Settings::stringFromValue(const PlistValue &value)
{
    switch (value.type()) {
    case PlistValue::Type::String: return value.toString();
    // As NSNumber's stringValue: booleans are numbers, "1" and "0".
    case PlistValue::Type::Boolean: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case PlistValue::Type::Integer:
        // toInt64() would clamp, so unsigned values print through toUInt64(): 2^64−1 gives
        // 18446744073709551615.
        if (value.integerValue().isUnsigned)
            return QString::number(value.toUInt64());
        return QString::number(value.toInt64());
    case PlistValue::Type::Real:
        // Shortest digits that read back to the same double: 0.1 prints as "0.1".
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    // Dates, data, containers, UIDs and null answer a null string.
    default: return {};
    }
}
