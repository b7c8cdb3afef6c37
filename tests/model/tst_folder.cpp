// Folder records: creation, descriptions, dates and the change test.

#include "Folder.h"
#include "Keys.h"
#include "TestHome.h"

#include <QDir>
#include <QTest>

#include <cmath>

// Each private slot is run by QtTest in the order it is declared, after initTestCase. All slots
// share m_home and m_downloads, and each builds its own Folder from m_downloads.
class TestFolder : public QObject
{
    Q_OBJECT

private:
    // Every folder in these tests is resolved against this temporary home's path, so nothing
    // touches the real home directory.
    TestHome m_home;
    // initTestCase sets this once and creates the directory. Paths that a folder reports are
    // compared with it, so it must be the absolute, slash-free form.
    QString m_downloads;

    // part and oppo go in as raw integers. In the expected texts, part 0 reads "is", part 3 reads
    // "ends with" and oppo 1 adds "not". The rule itself is not updated here; its text appears
    // only after the folder's update().
    std::shared_ptr<Rule> nameRule(qint64 part, qint64 oppo, const QString &name)
    {
        auto rule = Rule::withType(Rule::NameRule);
        rule->data().insert(ThePartKey, PlistValue::integer(part));
        rule->data().insert(TheInvertKey, PlistValue::integer(oppo));
        rule->data().insert(TheNameKey, PlistValue::string(name));
        return rule;
    }

    // The rule's update() runs after both values are set, so the limit the folder reads from it
    // matches value and unit.
    std::shared_ptr<Rule> ageRule(double value, qint64 unit)
    {
        auto rule = Rule::withType(Rule::AgeRule);
        rule->data().insert(TheTimeValueKey, PlistValue::real(value));
        rule->data().insert(TheTimeUnitKey, PlistValue::integer(unit));
        rule->update();
        return rule;
    }

private slots:
    // TZ is forced to UTC so the formatted check time in lastCheckSentence comes out as 14:05 on
    // any machine.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("TZ", "UTC");
        m_downloads = m_home.filePath(QStringLiteral("Downloads"));
        QVERIFY(QDir().mkpath(m_downloads));
    }

    // The path is given with "~" and a trailing slash. Comparing it with m_downloads checks that
    // it is expanded against the home given here and that the slash is dropped.
    void newFolderHasThirteenKeysAndOneRule()
    {
        // The creation time is stored as an encoded real. The one-second margin on each side
        // absorbs rounding and the clock moving between the two readings.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const auto folder = Folder::withPath(QStringLiteral("~/Downloads/"), m_home.path());
        QCOMPARE(folder->data().size(), 13);
        for (const QString &key : {TheLastOutCountKey, TheActionKey, TheMoveToFolderKey, TheSlowMotionKey,
                                   TheConfirmActionKey, TheDeepCheckingKey, TheDatedFolderKey, TheEnabledKey,
                                   TheTestAllKey, ThePathKey, TheNameKey, TheTypeKey, TheCheckOnceKey})
            QVERIFY2(folder->data().contains(key), qPrintable(key));
        QCOMPARE(folder->path(), m_downloads);
        QCOMPARE(folder->name(), QStringLiteral("Downloads"));
        QCOMPARE(folder->data().value(TheTestAllKey).toInt64(), 1);
        QCOMPARE(folder->data().value(TheEnabledKey), PlistValue::boolean(true));
        QCOMPARE(folder->data().value(TheCheckOnceKey), PlistValue::boolean(true));
        QCOMPARE(folder->rules().size(), 1);
        // A new folder has no item list at all, not an empty one; that is why its info ends with
        // the "not yet checked" paragraph.
        QVERIFY(!folder->items());
        QVERIFY(!folder->alias().isEmpty());
        QVERIFY(folder->data().value(TheTypeKey).isReal());
        // The creation date is read back from the real stored under TheTypeKey.
        const QDateTime created = *folder->dateForKey(TheTypeKey);
        QVERIFY(created >= before && created <= QDateTime::currentDateTimeUtc().addSecs(1));
        QCOMPARE(folder->info(),
                 QStringLiteral("Items inside the Downloads folder will be removed if they were "
                                "not modified for 13 weeks.\n\nThis folder is new; Tidewick has "
                                "not yet checked its contents."));
        QVERIFY(!folder->show().contains(TheCountKey));
        QVERIFY(!folder->show().contains(TheMoveToFolderKey));
    }

    // TheTestAllKey defaults to 1, so enabled rules are joined with "and". carm turns true when at
    // least one rule is switched on.
    void descriptionJoinsEnabledRules()
    {
        auto folder = Folder::withPath(m_downloads, m_home.path());
        folder->rules().append(nameRule(0, 1, QStringLiteral("keep")));
        folder->update();
        QCOMPARE(
            folder->info().section(u'\n', 0, 0),
            QStringLiteral("Items inside the Downloads folder will be removed if they were not modified for "
                           "13 weeks and their name is not 'keep'."));
        QCOMPARE(folder->show().value(QStringLiteral("carm")), PlistValue::boolean(true));

        // Any one of three, with the middle one switched off.
        folder->data().insert(TheTestAllKey, PlistValue::integer(0));
        // Part 3 with no inversion gives the "ends with" wording.
        folder->rules().append(nameRule(3, 0, QStringLiteral(".dmg")));
        // Index 1 is the 'keep' rule, because the default rule sits at index 0. Once it is
        // switched off it vanishes from the sentence, and with TheTestAllKey at 0 the rest join
        // with "or if".
        folder->rules()[1]->data().insert(TheEnabledKey, PlistValue::boolean(false));
        folder->update();
        QCOMPARE(
            folder->info().section(u'\n', 0, 0),
            QStringLiteral("Items inside the Downloads folder will be removed if they were not modified for "
                           "13 weeks or if their name ends with '.dmg'."));
        // When switched back on, 'keep' returns between the other two, so the sentence follows the
        // order of the rule list.
        folder->rules()[1]->data().insert(TheEnabledKey, PlistValue::boolean(true));
        folder->update();
        QVERIFY(folder->info().contains(
            QStringLiteral("13 weeks or if their name is not 'keep' or if their name")));
    }

    // The only rule is switched off. The info then says nothing will be removed, and both
    // TheCheckOnceKey and carm go false.
    void noEnabledRuleIsSaidPlainly()
    {
        auto folder = Folder::withPath(m_downloads, m_home.path());
        folder->rules().first()->data().insert(TheEnabledKey, PlistValue::boolean(false));
        folder->update();
        QCOMPARE(
            folder->info().section(u'\n', 0, 0),
            QStringLiteral("Nothing inside the Downloads folder will be removed, because none of its rules "
                           "is switched on."));
        QCOMPARE(folder->data().value(TheCheckOnceKey), PlistValue::boolean(false));
        QCOMPARE(folder->show().value(QStringLiteral("carm")), PlistValue::boolean(false));
    }

    void checkOnceFollowsTheLongestEnabledLimit()
    {
        auto folder = Folder::withPath(m_downloads, m_home.path());
        // ageRule(3, 2) is in both sets, so only the second rule changes between them.
        folder->setRules({ageRule(3, 2), ageRule(72, 1)});
        folder->update();
        QCOMPARE(folder->data().value(TheCheckOnceKey), PlistValue::boolean(false));
        // 259200.5 seconds given in minutes is 4320.0083 minutes. Against the 72 of unit 1 in the
        // first set, this half second turns the flag on.
        folder->setRules({ageRule(3, 2), ageRule(259200.5 / 60.0, Rule::Minutes)});
        folder->update();
        QCOMPARE(folder->data().value(TheCheckOnceKey), PlistValue::boolean(true));
    }

    // The folder holds 12 items and its last-out count is 3. The sentence says "3 of 15", so the
    // total is current items plus removed ones: 12 + 3. section("\n\n", 1) takes everything from
    // the second paragraph on.
    void lastCheckSentence()
    {
        auto folder = Folder::withPath(m_downloads, m_home.path());
        Folder::Items items;
        for (int i = 0; i < 12; ++i)
            items.append(std::make_shared<Item>());
        folder->setItems(items);
        folder->data().insert(TheLastOutCountKey, PlistValue::integer(3));
        folder->setDate(QDateTime(QDate(2007, 4, 3), QTime(14, 5), Qt::UTC), TheLastTouchedKey);
        folder->update();
        QCOMPARE(
            folder->info().section(QStringLiteral("\n\n"), 1),
            QStringLiteral("The folder was last checked at 14:05 on Tuesday, 03 April 2007, at which point "
                           "Tidewick removed 3 of 15 items."));

        // Without a last-touched date, the counts are still reported, but the time is called
        // unknown.
        folder->data().remove(TheLastTouchedKey);
        folder->update();
        QCOMPARE(
            folder->info().section(QStringLiteral("\n\n"), 1),
            QStringLiteral("The time of the last check is unknown; Tidewick then removed 3 of 15 items."));
    }

    // updateItemCount picks the plural for 0 and the singular only for 1.
    void itemCountTexts()
    {
        auto folder = Folder::withPath(m_downloads, m_home.path());
        folder->setItems(Folder::Items{});
        folder->updateItemCount();
        QCOMPARE(folder->show().value(TheCountKey).toString(), QStringLiteral("0 items"));
        folder->setItems(Folder::Items{std::make_shared<Item>()});
        folder->updateItemCount();
        QCOMPARE(folder->show().value(TheCountKey).toString(), QStringLiteral("1 item"));
    }

    // Only the last component of the move target is shown. Setting an empty string removes the
    // entry from show() instead of showing an empty name.
    void movedToText()
    {
        auto folder = Folder::withPath(m_downloads, m_home.path());
        folder->data().insert(TheMoveToFolderKey, PlistValue::string(QStringLiteral("/srv/Old Stuff")));
        folder->update();
        QCOMPARE(folder->show().value(TheMoveToFolderKey).toString(), QStringLiteral("Moved To Old Stuff"));
        folder->data().insert(TheMoveToFolderKey, PlistValue::string(QString()));
        folder->update();
        QVERIFY(!folder->show().contains(TheMoveToFolderKey));
    }

    // The encoding is the constant minus the seconds, so it is its own inverse and maps 0 to the
    // constant. It goes negative once the seconds pass the constant, as 1e9 does. Worked example:
    // 1733580000.123 s is stored as 446547.23981 − 1733580000.123 ≈ −1733133452.883, and the
    // milliseconds survive the round trip.
    void encodedDates()
    {
        QCOMPARE(Folder::encodeDate(0), 446547.23981);
        QCOMPARE(Folder::decodeDate(0), 446547.23981);
        QVERIFY(Folder::encodeDate(1e9) < 0);
        auto folder = Folder::withPath(m_downloads, m_home.path());
        // A key that was never set gives an empty result, not a zero date.
        QVERIFY(!folder->dateForKey(TheLastTouchedKey));
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(1733580000123, Qt::UTC);
        folder->setDate(when, TheLastTouchedKey);
        QCOMPARE(*folder->dateForKey(TheLastTouchedKey), when);
        QVERIFY(std::fabs(folder->data().value(TheLastTouchedKey).toDouble() -
                          (446547.23981 - 1733580000.123)) < 1e-6);
    }

    // The copy has no items and no alias, yet diff is false. So diff ignores both and looks at the
    // data and the rules.
    void diffAgainstCarbonCopy()
    {
        auto folder = Folder::withPath(m_downloads, m_home.path());
        auto copy = folder->carbonCopy();
        QVERIFY(!folder->diff(*copy));
        QVERIFY(copy->items() == std::nullopt);
        QVERIFY(copy->alias().isEmpty());

        folder->setItems(Folder::Items{std::make_shared<Item>()});
        QVERIFY(!folder->diff(*copy)); // items don't count

        copy->data().insert(TheNameKey, PlistValue::string(QStringLiteral("Elsewhere")));
        QVERIFY(folder->diff(*copy));

        copy = folder->carbonCopy();
        // diff is true in both directions, so a key present on only one side counts no matter
        // which object is asked.
        copy->data().insert(QStringLiteral("busy"), PlistValue::integer(1)); // a key only one side has
        QVERIFY(folder->diff(*copy));
        QVERIFY(copy->diff(*folder));

        copy = folder->carbonCopy();
        copy->rules().first()->data().insert(TheTimeUnitKey, PlistValue::integer(2));
        QVERIFY(folder->diff(*copy));
        copy = folder->carbonCopy();
        copy->rules().append(Rule::withType(Rule::AgeRule));
        QVERIFY(folder->diff(*copy));

        // Switching the folder off and on again leaves nothing that diff can see.
        folder->setEnabled(false);
        folder->setEnabled(true);
        QVERIFY(!folder->diff(*folder->carbonCopy()));
    }

    // rewriteItemPaths replaces a plain text prefix, not a path component. So "/Pr/b.txt" becomes
    // "/Qr/b.txt", while "/X/c.txt" does not start with "/P" and is left alone.
    void itemPathsFollowAMovedFolder()
    {
        auto folder = Folder::withPath(m_downloads, m_home.path());
        auto a = std::make_shared<Item>(
            PlistDictionary{{ThePathKey, PlistValue::string(QStringLiteral("/P/a.txt"))}});
        auto b = std::make_shared<Item>(
            PlistDictionary{{ThePathKey, PlistValue::string(QStringLiteral("/Pr/b.txt"))}});
        auto c = std::make_shared<Item>(
            PlistDictionary{{ThePathKey, PlistValue::string(QStringLiteral("/X/c.txt"))}});
        folder->setItems(Folder::Items{a, b, c});
        folder->rewriteItemPaths(QStringLiteral("/P"), QStringLiteral("/Q"));
        QCOMPARE(a->path(), QStringLiteral("/Q/a.txt"));
        QCOMPARE(b->path(), QStringLiteral("/Qr/b.txt")); // a plain text prefix
        QCOMPARE(c->path(), QStringLiteral("/X/c.txt"));
        QCOMPARE(folder->indexOfItem(*c), 2);
        // An item equal to none in the list gives −1.
        QCOMPARE(folder->indexOfItem(Item({{ThePathKey, PlistValue::string(QStringLiteral("/nowhere"))}})),
                 -1);
    }
};

// The test main runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(TestFolder)
#include "tst_folder.moc"
