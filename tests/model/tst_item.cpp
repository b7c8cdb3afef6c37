// Items made from real files in a temporary folder.

#include "Item.h"
#include "Keys.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class TestItem : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString makeFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(content);
        return path;
    }

private slots:
    void itemOfAnExistingFileHoldsSevenKeys()
    {
        const QString path = makeFile(QStringLiteral("report 1 – ä.txt"), QByteArray(1234, 'x'));
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const auto item = Item::withPath(path);
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);

        const QStringList expected = {ThePathKey,   TheFnumKey,   TheSizeKey,    TheCrDateKey,
                                      TheMdDateKey, TheInDateKey, TheHitCountKey};
        QCOMPARE(item->data().keys(), expected);
        QCOMPARE(item->path(), path);
        QCOMPARE(item->data().value(TheSizeKey).toUInt64(), quint64(1234));
        QVERIFY(item->data().value(TheSizeKey).integerValue().isUnsigned);
        QCOMPARE(item->hits(), 0u);

        struct stat st = {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(item->fileNumber(), quint64(st.st_ino));
        const QDateTime firstSeen = item->data().value(TheInDateKey).toDateTime();
        QVERIFY(firstSeen >= before && firstSeen <= after);
        QCOMPARE(item->data().value(TheMdDateKey).toDateTime().toSecsSinceEpoch(), qint64(st.st_mtime));
        QVERIFY(item->data().value(TheCrDateKey).isDate());
    }

    void itemOfAMissingPathHoldsThreeKeys()
    {
        const auto item = Item::withPath(m_dir.filePath(QStringLiteral("gone/./away.txt")));
        QCOMPARE(item->data().keys(), (QStringList{ThePathKey, TheFnumKey, TheSizeKey}));
        QCOMPARE(item->path(), m_dir.filePath(QStringLiteral("gone/away.txt")));
        QCOMPARE(item->fileNumber(), quint64(0));
        QCOMPARE(item->data().value(TheSizeKey).toUInt64(), quint64(0));
    }

    void aLinkIsDescribedItself()
    {
        const QString target = makeFile(QStringLiteral("big target"), QByteArray(100000, 'y'));
        const QString link = m_dir.filePath(QStringLiteral("the link"));
        QVERIFY(QFile::link(target, link));
        const auto item = Item::withPath(link);
        struct stat st = {};
        QCOMPARE(::lstat(QFile::encodeName(link).constData(), &st), 0);
        QCOMPARE(item->fileNumber(), quint64(st.st_ino));
        QVERIFY(item->fileNumber() != Item::withPath(target)->fileNumber());
        QCOMPARE(item->data().value(TheSizeKey).toUInt64(), quint64(target.toUtf8().size()));
    }

    void hitsWrapAtThirtyTwoBits()
    {
        Item item({{TheHitCountKey, PlistValue::unsignedInteger(4294967294u)}});
        item.incrHits();
        QCOMPARE(item.hits(), 4294967295u);
        item.incrHits();
        QCOMPARE(item.hits(), 0u);
        item.incrHits();
        QCOMPARE(item.data().value(TheHitCountKey), PlistValue::unsignedInteger(1));
    }

    void equalityNeedsTheSameFileAtTheSamePath()
    {
        const QString path = makeFile(QStringLiteral("same.txt"), "one");
        const auto first = Item::withPath(path);
        QVERIFY(first->isEqualToItem(*Item::withPath(path)));

        // Replaced by another file under the same name: another file number. Keep the old file
        // alive so its inode cannot be reused for the new one.
        const QString kept = m_dir.filePath(QStringLiteral("kept.txt"));
        QVERIFY(QFile::rename(path, kept));
        QVERIFY(!makeFile(QStringLiteral("same.txt"), "two").isEmpty());
        QVERIFY(!first->isEqualToItem(*Item::withPath(path)));
        // The same file under another path is another item as well.
        QVERIFY(!first->isEqualToItem(*Item::withPath(kept)));
    }
};

QTEST_GUILESS_MAIN(TestItem)
#include "tst_item.moc"
