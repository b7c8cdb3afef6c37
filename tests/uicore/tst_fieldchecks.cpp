// What the user types into the windows' fields, checked when editing ends: the whole numbers of the
// schedule and the other number fields (no text out of range or not a single number slips
// through), and a typed folder path, with real files in a temporary home and the alerts answered
// by a script.

#include "Bert.h"
#include "FieldChecks.h"
#include "Reservoir.h"
#include "ScriptedAlerts.h"
#include "TestFiles.h"
#include "UiTestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <limits>
#include <memory>

using namespace Qt::StringLiterals;
using Outcome = FieldChecks::FolderPathOutcome;

namespace {

// Info text of the alert shown when the typed path is a file.
const QString NotAFolderInfo =
    u"You must specify an existing folder. Use may use the \"Select Folder\" button to "
    "navigate to a folder."_s;
// Info text of the question shown when the typed folder does not exist; it mentions creating one.
const QString MissingInfo =
    u"You must specify an existing folder. Use may use the \"Select Folder\" button to "
    "navigate to a folder, or you can create a new folder now."_s;
// Info text of the alert shown when creating the folder failed.
const QString NotCreatedInfo = u"You may not have the required access rights to create a folder here. Please "
                               "investigate in your file manager."_s;

// Upper bound for the whole-number rows. 2147483647 is accepted, and one more is rejected.
constexpr qint64 AnyInt = std::numeric_limits<int>::max();

} // namespace

// Calls the FieldChecks functions directly with typed text and real files and folders under a
// temporary home. Bert's alerts are recorded and answered by ScriptedAlerts.
class TestFieldChecks : public QObject
{
    Q_OBJECT

private slots:
    // Builds a fresh home, warnings store, scripted alerts and Bert for each row.
    void init();
    void cleanup();

    void numbers_data();
    void numbers();
    void folderPaths_data();
    void folderPaths();
    void withoutAlertsNothingIsMade();

private:
    std::unique_ptr<UiTestHome> m_home;
    std::unique_ptr<Reservoir> m_warnings;
    ScriptedAlerts m_alerts;
    std::unique_ptr<Bert> m_bert;
};

void TestFieldChecks::init()
{
    m_home = std::make_unique<UiTestHome>();
    QVERIFY(m_home->isValid());
    m_warnings = std::make_unique<Reservoir>(m_home->settings(), WarningsName, WarningsKeys);
    m_alerts = ScriptedAlerts();
    m_bert = std::make_unique<Bert>(m_home->settings(), *m_warnings, &m_alerts);
}

// Bert goes before the Reservoir it refers to, and the home last.
void TestFieldChecks::cleanup()
{
    m_bert.reset();
    m_warnings.reset();
    m_home.reset();
}

void TestFieldChecks::numbers_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<qint64>("minimum");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<QString>("text");
    // -1: rejected.
    QTest::addColumn<qint64>("value");
    // The panel's message when rejected.
    QTest::addColumn<QString>("message");

    const QString minutes = u"For minutes, enter a single number in the range from 0 to 59."_s;
    const QString hours = u"For hours, enter a single number in the range from 0 to 23."_s;
    const QString days = u"For days, enter a single number in the range from 1 to 31."_s;
    const QString zeroOrMore = u"Enter a single positive number or zero."_s;
    const QString twoWeeks = u"Enter a single number in the range from 1 to 14 (one day to two weeks)."_s;

    // Tags 301–306 pair with the ranges and messages shown. Only plain ASCII digits with blanks
    // around them are accepted: signs, decimal points, exponents, a second number and digits of
    // other scripts are all rejected.
    QTest::newRow("minute 0") << 301 << 0LL << 59LL << u"0"_s << 0LL << QString();
    QTest::newRow("minute 59") << 301 << 0LL << 59LL << u"59"_s << 59LL << QString();
    QTest::newRow("minute 60") << 301 << 0LL << 59LL << u"60"_s << -1LL << minutes;
    // Out of range means rejected, not clamped to 59.
    QTest::newRow("minute 75 is not clamped") << 301 << 0LL << 59LL << u"75"_s << -1LL << minutes;
    QTest::newRow("minute -1") << 301 << 0LL << 59LL << u"-1"_s << -1LL << minutes;
    QTest::newRow("minute +5") << 301 << 0LL << 59LL << u"+5"_s << -1LL << minutes;
    QTest::newRow("minute 1.5") << 301 << 0LL << 59LL << u"1.5"_s << -1LL << minutes;
    QTest::newRow("minute 5.0") << 301 << 0LL << 59LL << u"5.0"_s << -1LL << minutes;
    QTest::newRow("minute blanks around") << 301 << 0LL << 59LL << u" 7 "_s << 7LL << QString();
    QTest::newRow("minute tab and newline") << 301 << 0LL << 59LL << u"\t9\n"_s << 9LL << QString();
    // "007" parses as 7.
    QTest::newRow("minute leading zeros") << 301 << 0LL << 59LL << u"007"_s << 7LL << QString();
    QTest::newRow("minute two numbers") << 301 << 0LL << 59LL << u"7 8"_s << -1LL << minutes;
    QTest::newRow("minute empty") << 301 << 0LL << 59LL << QString() << -1LL << minutes;
    QTest::newRow("minute blanks only") << 301 << 0LL << 59LL << u"   "_s << -1LL << minutes;
    QTest::newRow("minute 1e3") << 301 << 0LL << 59LL << u"1e3"_s << -1LL << minutes;
    // "1e1" would be 10, inside 0–59, yet the exponent alone rejects it.
    QTest::newRow("minute 1e1 would be in range") << 301 << 0LL << 59LL << u"1e1"_s << -1LL << minutes;
    QTest::newRow("minute abc") << 301 << 0LL << 59LL << u"abc"_s << -1LL << minutes;
    QTest::newRow("minute number then letters") << 301 << 0LL << 59LL << u"12abc"_s << -1LL << minutes;
    QTest::newRow("minute other script's digit") << 301 << 0LL << 59LL << u"\u0663"_s << -1LL << minutes;
    QTest::newRow("minute full-width digit") << 301 << 0LL << 59LL << u"\uFF15"_s << -1LL << minutes;
    QTest::newRow("hour 23") << 302 << 0LL << 23LL << u"23"_s << 23LL << QString();
    QTest::newRow("hour 24") << 302 << 0LL << 23LL << u"24"_s << -1LL << hours;
    QTest::newRow("hour 0") << 302 << 0LL << 23LL << u"0"_s << 0LL << QString();
    QTest::newRow("day 0") << 303 << 1LL << 31LL << u"0"_s << -1LL << days;
    QTest::newRow("day 1") << 303 << 1LL << 31LL << u"1"_s << 1LL << QString();
    QTest::newRow("day 31") << 303 << 1LL << 31LL << u"31"_s << 31LL << QString();
    QTest::newRow("day 32") << 303 << 1LL << 31LL << u"32"_s << -1LL << days;
    QTest::newRow("whole 0") << 305 << 0LL << AnyInt << u"0"_s << 0LL << QString();
    QTest::newRow("whole largest") << 305 << 0LL << AnyInt << u"2147483647"_s << AnyInt << QString();
    QTest::newRow("whole one more") << 305 << 0LL << AnyInt << u"2147483648"_s << -1LL << zeroOrMore;
    QTest::newRow("whole beyond 64 bits")
        << 305 << 0LL << AnyInt << u"99999999999999999999999"_s << -1LL << zeroOrMore;
    QTest::newRow("whole -3") << 305 << 0LL << AnyInt << u"-3"_s << -1LL << zeroOrMore;
    QTest::newRow("two weeks 14") << 306 << 1LL << 14LL << u"14"_s << 14LL << QString();
    QTest::newRow("two weeks 15") << 306 << 1LL << 14LL << u"15"_s << -1LL << twoWeeks;
    QTest::newRow("two weeks 0") << 306 << 1LL << 14LL << u"0"_s << -1LL << twoWeeks;
    // The folder path's tag and unknown tags get the title alone.
    QTest::newRow("folder path tag") << 304 << 0LL << 9LL << u"x"_s << -1LL << QString();
    QTest::newRow("cron tag") << 300 << 0LL << 9LL << u"x"_s << -1LL << QString();
    // "10" is outside 0–9, and tag 999 still gets an empty message.
    QTest::newRow("unknown tag") << 999 << 0LL << 9LL << u"10"_s << -1LL << QString();
}

void TestFieldChecks::numbers()
{
    QFETCH(int, tag);
    QFETCH(qint64, minimum);
    QFETCH(qint64, maximum);
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QFETCH(QString, message);

    // Both functions run for every row, so their verdicts must agree: a number from wholeNumber
    // means no problem from numberProblem, and the reverse.
    const std::optional<qint64> number = FieldChecks::wholeNumber(text, minimum, maximum);
    const std::optional<QString> problem = FieldChecks::numberProblem(tag, text, minimum, maximum);
    if (value < 0) {
        // On an unexpected acceptance, the accepted number is printed.
        QVERIFY2(!number, qPrintable(QString::number(number.value_or(0))));
        QVERIFY(problem);
        QCOMPARE(*problem, message);
        // The message found from the tag alone matches the one numberProblem gave for the text.
        QCOMPARE(FieldChecks::rejectedNumberMessage(tag), message);
    } else {
        QCOMPARE(number, std::optional<qint64>(value));
        QVERIFY2(!problem, qPrintable(problem.value_or(QString())));
    }
    // The title is the same for every tag.
    QCOMPARE(FieldChecks::rejectedNumberTitle(), u"Please enter a valid number."_s);
}

void TestFieldChecks::folderPaths_data()
{
    // "$HOME" in the typed text stands for the temporary home folder.
    QTest::addColumn<QString>("typed");
    // Made in the home folder before the check.
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("files");
    // The scripted answers: 0 is "Create", 1 the button titled Cancel.
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("outcome");
    // The alerts shown, as "notAFolder:name" (not a folder), "missing:name" (missing), "notMade:name" (not
    // made).
    QTest::addColumn<QStringList>("alerts");
    // A folder the check made, relative to the home folder; empty when it made none.
    QTest::addColumn<QString>("made");

    const QStringList none;
    const QStringList archive{u"Archive"_s};
    const QStringList notes{u"notes.txt"_s};
    // Empty text is its own outcome, with no alert and no question.
    QTest::newRow("empty") << QString() << none << none << QList<int>() << int(Outcome::Empty) << none
                           << QString();
    QTest::newRow("folder") << u"$HOME/Archive"_s << archive << none << QList<int>() << int(Outcome::Folder)
                            << none << QString();
    // A trailing slash still names the folder.
    QTest::newRow("folder with a slash after it") << u"$HOME/Archive/"_s << archive << none << QList<int>()
                                                  << int(Outcome::Folder) << none << QString();
    QTest::newRow("folder shown with ~")
        << u"~/Archive"_s << archive << none << QList<int>() << int(Outcome::Folder) << none << QString();
    // "~" alone expands to the home, which exists.
    QTest::newRow("the home folder as ~")
        << u"~"_s << none << none << QList<int>() << int(Outcome::Folder) << none << QString();
    // A relative path is resolved against the home given as the second argument.
    QTest::newRow("relative path is in the home folder")
        << u"Archive"_s << archive << none << QList<int>() << int(Outcome::Folder) << none << QString();
    // "~Archive" is not expanded, so it names a missing folder called "~Archive"; answer 1 leaves
    // it missing.
    QTest::newRow("~ without a slash is a name")
        << u"~Archive"_s << archive << none << QList<int>{1} << int(Outcome::LeftMissing)
        << QStringList{u"missing:~Archive"_s} << QString();
    // A file is refused with an alert and no question.
    QTest::newRow("file") << u"$HOME/notes.txt"_s << none << notes << QList<int>() << int(Outcome::NotAFolder)
                          << QStringList{u"notAFolder:notes.txt"_s} << QString();
    // One missing level under an existing folder: "Create" makes Archive/2024.
    QTest::newRow("missing, Create") << u"$HOME/Archive/2024"_s << archive << none << QList<int>{0}
                                     << int(Outcome::Created) << QStringList{u"missing:2024"_s}
                                     << u"Archive/2024"_s;
    QTest::newRow("missing, Cancel") << u"$HOME/Archive/2024"_s << archive << none << QList<int>{1}
                                     << int(Outcome::LeftMissing) << QStringList{u"missing:2024"_s}
                                     << QString();
    // Answering "Create" fails here because "Old" is missing too. A second alert follows and
    // nothing is made.
    QTest::newRow("two missing levels are not made")
        << u"$HOME/Old/2024"_s << none << none << QList<int>{0} << int(Outcome::NotCreated)
        << QStringList{u"missing:2024"_s, u"notMade:2024"_s} << QString();
    // A file in the parent's place also makes creation fail.
    QTest::newRow("a file where the parent should be")
        << u"$HOME/notes.txt/sub"_s << none << notes << QList<int>{0} << int(Outcome::NotCreated)
        << QStringList{u"missing:sub"_s, u"notMade:sub"_s} << QString();
    // Blanks are not trimmed from paths; "   " is taken as a folder name in the home.
    QTest::newRow("blanks only are a name, Cancel")
        << u"   "_s << none << none << QList<int>{1} << int(Outcome::LeftMissing)
        << QStringList{u"missing:   "_s} << QString();
    QTest::newRow("blanks only are a name, Create")
        << u"   "_s << none << none << QList<int>{0} << int(Outcome::Created) << QStringList{u"missing:   "_s}
        << u"   "_s;
    // Blanks, quotes and accents are kept as typed in the created folder's name.
    QTest::newRow("blanks, quotes and accents, Create")
        << u"~/Bilder \"alt\" d'été"_s << none << none << QList<int>{0} << int(Outcome::Created)
        << QStringList{u"missing:Bilder \"alt\" d'été"_s} << u"Bilder \"alt\" d'été"_s;
    QTest::newRow("existing folder with quotes and accents")
        << u"$HOME/Åsa's \"Fotos\""_s << QStringList{u"Åsa's \"Fotos\""_s} << none << QList<int>()
        << int(Outcome::Folder) << none << QString();
}

void TestFieldChecks::folderPaths()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QFETCH(QList<int>, answers);
    QFETCH(int, outcome);
    QFETCH(QStringList, alerts);
    QFETCH(QString, made);

    // Lays out the row's folders and files; each file must be made successfully.
    for (const QString &folder : folders)
        m_home->makeFolder(folder);
    for (const QString &file : files)
        QVERIFY(!TestFiles::makeFile(m_home->filePath(file)).isEmpty());
    // Answers are consumed in the order the questions are asked.
    for (const int answer : answers)
        m_alerts.answerNext({answer, true});
    typed.replace(u"$HOME"_s, m_home->path());
    // A snapshot of the whole tree, compared after the check to prove nothing else changed.
    QMap<QString, QString> before = TestFiles::snapshot(m_home->path());

    // Passed as the alerts' parent, and checked on each shown alert below.
    QObject window;
    QCOMPARE(int(FieldChecks::checkFolderPath(typed, m_home->path(), m_bert.get(), &window)), outcome);

    QStringList shown;
    for (const AlertRequest &alert : m_alerts.shown()) {
        // Recovers the folder name from each message by its fixed prefix and suffix. For "The
        // folder 2024 does not exist.", mid(11) drops "The folder " and chopped(16) drops " does
        // not exist.", leaving "2024". "Unable to create folder " is 24 characters long.
        const bool missing = alert.message.startsWith(u"The folder "_s);
        const bool notMade = alert.message.startsWith(u"Unable to create folder "_s);
        const QString name = missing   ? alert.message.mid(11).chopped(16)
                             : notMade ? alert.message.mid(24)
                                       : alert.message.chopped(u" is not a folder - it is a file."_s.size());
        const QString id = missing ? u"missing"_s : notMade ? u"notMade"_s : u"notAFolder"_s;
        shown.append(id + u':' + name);
        QCOMPARE(alert.info, missing ? MissingInfo : notMade ? NotCreatedInfo : NotAFolderInfo);
        if (missing) {
            // Rebuilding the whole message confirms the name was cut out exactly.
            QCOMPARE(alert.message, u"The folder %1 does not exist."_s.arg(name));
            // The OK button leaves things as they are: it carries the shared Cancel title.
            QVERIFY(alert.okTitleIsCancelTitle);
            QCOMPARE(alert.ok, std::optional<QString>(u"Cancel"_s));
            QCOMPARE(alert.cancel, std::optional<QString>(u"Create"_s));
        } else {
            // The notMade message is checked only by its prefix and the name taken from it.
            if (!notMade)
                QCOMPARE(alert.message, u"%1 is not a folder - it is a file."_s.arg(name));
            QCOMPARE(alert.ok, std::nullopt);
            QCOMPARE(alert.cancel, std::nullopt);
        }
        QCOMPARE(alert.help, 0);
        QVERIFY(alert.key.isEmpty());
        QCOMPARE(alert.attachedTo.data(), &window);
    }
    QCOMPARE(shown, alerts);
    // Every queued answer was used. Rows that queue an answer show exactly one question, since the
    // notMade alert has no buttons.
    QCOMPARE(m_alerts.pendingAnswers(), 0);

    // Nothing but the one folder made (and nothing at all without "Create"); making it changes
    // the date of the folder it is in, nothing else.
    QMap<QString, QString> after = TestFiles::snapshot(m_home->path());
    // Snapshot keys are home-relative with a leading '/'. The new folder must be there and empty,
    // and its parent's entry is dropped from both snapshots because its date changes. For "   ",
    // the parent is "/".
    if (!made.isEmpty()) {
        QVERIFY(QFileInfo(m_home->filePath(made)).isDir());
        QVERIFY(QDir(m_home->filePath(made)).isEmpty());
        QCOMPARE(after.remove(u'/' + made), 1);
        const QString parent = QFileInfo(u'/' + made).path();
        after.remove(parent);
        before.remove(parent);
    }
    // Apart from those entries the tree is unchanged, which also covers the rows where nothing may
    // be made.
    QCOMPARE(after, before);
}

void TestFieldChecks::withoutAlertsNothingIsMade()
{
    const QString missing = m_home->filePath(u"New"_s);
    // With neither Bert nor a window no question can be asked, so the missing folder stays missing
    // and is not created.
    QCOMPARE(FieldChecks::checkFolderPath(missing, m_home->path(), nullptr, nullptr), Outcome::LeftMissing);
    QVERIFY(!QFileInfo::exists(missing));
    // Nor with Bert before there is anything to show its alerts.
    Bert silent(m_home->settings(), *m_warnings, nullptr);
    QCOMPARE(FieldChecks::checkFolderPath(missing, m_home->path(), &silent, nullptr), Outcome::LeftMissing);
    QVERIFY(!QFileInfo::exists(missing));
}

QTEST_GUILESS_MAIN(TestFieldChecks)
#include "tst_fieldchecks.moc"
