/*
 * Names every key the folder database uses: the short keys inside a record's dictionaries, key
 * paths that reach one such key through the record, and the keys under which the archiver stores
 * the parts of a folder, a rule or an item. Each is a constant text, and code elsewhere reads and
 * writes records only through these names.
 */
#pragma once

#include <QString>

// The keys, key paths and coder keys of the folder database. They are shared with the checking
// client and stored in the database file, so their values never change.

inline const QString TheDataKey = QStringLiteral("data");
// Keys inside a record's dictionaries. A stored value is found only under its exact text, so
// changing a constant's text leaves every value stored under the old text unread.
inline const QString TheRulesKey = QStringLiteral("ruls");
inline const QString TheNameKey = QStringLiteral("name");
inline const QString ThePathKey = QStringLiteral("path");
inline const QString TheEnabledKey = QStringLiteral("ison");
inline const QString TheTypeKey = QStringLiteral("type");
inline const QString TheTestAllKey = QStringLiteral("gran");
inline const QString TheActionKey = QStringLiteral("play");
inline const QString TheMoveToFolderKey = QStringLiteral("move");
inline const QString TheConfirmActionKey = QStringLiteral("conf");
inline const QString TheDeepCheckingKey = QStringLiteral("shit");
inline const QString TheDatedFolderKey = QStringLiteral("datf");
inline const QString TheSlowMotionKey = QStringLiteral("slow");
inline const QString TheCheckOnceKey = QStringLiteral("once");
inline const QString TheLastOutCountKey = QStringLiteral("loud");
inline const QString TheLastTouchedKey = QStringLiteral("last");
inline const QString TheTimeSpentKey = QStringLiteral("busy");
inline const QString TheOutCountKey = QStringLiteral("cout");
inline const QString TheInCountKey = QStringLiteral("ckin");
// A rule's data dictionary holds these two together with the type, enabled, name, part and invert
// keys; its show dictionary holds the info and text keys below.
inline const QString TheTimeUnitKey = QStringLiteral("tune");
inline const QString TheTimeValueKey = QStringLiteral("teve");
inline const QString ThePartKey = QStringLiteral("part");
inline const QString TheInvertKey = QStringLiteral("oppo");
inline const QString TheHitCountKey = QStringLiteral("hits");
inline const QString TheInDateKey = QStringLiteral("idat");
inline const QString TheMdDateKey = QStringLiteral("mdat");
inline const QString TheCrDateKey = QStringLiteral("cdat");
inline const QString TheSizeKey = QStringLiteral("size");
inline const QString TheFnumKey = QStringLiteral("fnum");
inline const QString TheInfoKey = QStringLiteral("info");
inline const QString TheTextKey = QStringLiteral("text");
inline const QString TheCountKey = QStringLiteral("earl");
// Key paths: the part before the dot names the record's dictionary (data, or the show dictionary
// that Rule rebuilds for display), and the part after it is one of the keys above.
inline const QString TheDataNameKeyPath = QStringLiteral("data.name");
inline const QString TheDataPathKeyPath = QStringLiteral("data.path");
inline const QString TheDataFnumKeyPath = QStringLiteral("data.fnum");
inline const QString TheDataActionKeyPath = QStringLiteral("data.play");
inline const QString TheDataMoveToFolderKeyPath = QStringLiteral("data.move");
inline const QString TheDataTypeKeyPath = QStringLiteral("data.type");
inline const QString TheDataEnabledKeyPath = QStringLiteral("data.ison");
inline const QString TheDataPartKeyPath = QStringLiteral("data.part");
inline const QString TheDataInvertKeyPath = QStringLiteral("data.oppo");
inline const QString TheDataTimeValueKeyPath = QStringLiteral("data.teve");
inline const QString TheDataTimeUnitKeyPath = QStringLiteral("data.tune");
inline const QString TheShowInfoKeyPath = QStringLiteral("show.info");
inline const QString TheShowTextKeyPath = QStringLiteral("show.text");
inline const QString TheShowMoveToFolderKeyPath = QStringLiteral("show.move");
// Coder keys name entries of the keyed archive, not keys inside a record's dictionary.
inline const QString FolderAliasCoderKey = QStringLiteral("fink");
inline const QString FolderDataCoderKey = QStringLiteral("fdat");
inline const QString FolderItemsCoderKey = QStringLiteral("fist");
inline const QString FolderRulesCoderKey = QStringLiteral("full");
// Same text as TheInDateKey, but a constant of its own because it names an archive entry.
inline const QString ItemDataCoderKey = QStringLiteral("idat");

// The rule record's coder key has no name of its own in the database's key table.
inline const QString RuleDataCoderKey = QStringLiteral("rdat");
