// Applications found as the desktop finds them: desktop entries in the user's and the system's
// applications folders, the default application for plain text, programs in PATH; and one real
// start that shows the file arriving at the program.

#include "DesktopLauncher.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

class TestDesktopLauncher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void commandFor_data();
    void commandFor();
    void execFieldCodes_data();
    void execFieldCodes();
    void startsTheProgramWithTheFile();

private:
    // Writes a desktop entry into the applications folder of the data folder.
    void entry(const QString &dataFolder, const QString &id, const QString &keys);
    QString script() const { return m_home->filePath(u"bin/record"_s); }

    std::unique_ptr<TestHome> m_home;
    QString m_systemData;
    QByteArray m_path;
};

void TestDesktopLauncher::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->isValid());
    m_systemData = m_home->makeFolder(u"system-share"_s);
    // The system data and config folders point into the test home, so only entries and
    // mimeapps.list files written by the tests are found.
    qputenv("XDG_DATA_DIRS", m_systemData.toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", m_home->makeFolder(u"system-config"_s).toLocal8Bit());
    // With no current desktop set, no desktop-specific mimeapps.list is looked for.
    qunsetenv("XDG_CURRENT_DESKTOP");
    m_path = qgetenv("PATH");
    // The test bin folder goes before the saved PATH, so "record" is found there; cleanup restores
    // the old PATH.
    qputenv("PATH", m_home->makeFolder(u"bin"_s).toLocal8Bit() + ':' + m_path);
    // Writes its arguments, one per line, beside itself.
    QVERIFY(!TestFiles::makeFile(script(),
                                 "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.out\"\n")
                 .isEmpty());
    // The script must be executable by its owner to be found in PATH and started.
    QVERIFY(QFile::setPermissions(script(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestDesktopLauncher::cleanup()
{
    qputenv("PATH", m_path);
    qunsetenv("XDG_DATA_DIRS");
    qunsetenv("XDG_CONFIG_DIRS");
    m_home.reset();
}

void TestDesktopLauncher::entry(const QString &dataFolder, const QString &id, const QString &keys)
{
    // Every entry carries an action whose Exec starts with "wrong", and the rows expect only the
    // main entry's Exec to be used.
    QVERIFY(!TestFiles::makeFile(dataFolder + u"/applications/"_s + id,
                                 "[Desktop Entry]\nType=Application\nName=Editor\n" + keys.toUtf8() +
                                     "\n[Desktop Action New]\nExec=wrong %f\n")
                 .isEmpty());
}

void TestDesktopLauncher::commandFor_data()
{
    QTest::addColumn<QStringList>("setup"); // "where|id|keys" entries, "config|text" mimeapps.list
    QTest::addColumn<QString>("application");
    QTest::addColumn<QStringList>("command"); // "FILE" stands for the file; empty: not found

    const QString user = u"user"_s;
    const QString system = u"system"_s;
    // The id may be given without ".desktop"; %F becomes the one file.
    QTest::newRow("desktop id with and without .desktop")
        << QStringList{system + u"|org.example.Pad.desktop|Exec=pad --new %F"_s} << u"org.example.Pad"_s
        << QStringList{u"pad"_s, u"--new"_s, u"FILE"_s};
    // A user entry with Hidden=true hides the system entry of the same id, so nothing is found.
    QTest::newRow("the user's entry hides the system's")
        << QStringList{system + u"|pad.desktop|Exec=pad %f"_s,
                       user + u"|pad.desktop|Hidden=true\nExec=pad %f"_s}
        << u"pad.desktop"_s << QStringList{};
    QTest::newRow("the user's entry comes first")
        << QStringList{system + u"|pad.desktop|Exec=pad %f"_s, user + u"|pad.desktop|Exec=mypad %f"_s}
        << u"pad"_s << QStringList{u"mypad"_s, u"FILE"_s};
    // An entry whose TryExec program cannot be found does not count.
    QTest::newRow("TryExec that is not there")
        << QStringList{system + u"|pad.desktop|TryExec=no-such-program\nExec=pad %f"_s} << u"pad"_s
        << QStringList{};
    QTest::newRow("a program in PATH") << QStringList{} << u"record"_s << QStringList{u"SCRIPT"_s, u"FILE"_s};
    QTest::newRow("a program's path") << QStringList{} << u"SCRIPT"_s << QStringList{u"SCRIPT"_s, u"FILE"_s};
    QTest::newRow("nothing of that name") << QStringList{} << u"no-such-editor"_s << QStringList{};
    // "gone.desktop" has no entry, so the next default, b, is used; the added association to a
    // does not make a the default.
    QTest::newRow("default editor from the user's mimeapps.list")
        << QStringList{system + u"|a.desktop|Exec=a %U"_s, system + u"|b.desktop|Exec=b %f"_s,
                       u"config|[Added Associations]\ntext/plain=a.desktop\n[Default Applications]\n"
                       u"text/plain=gone.desktop;b.desktop\n"_s}
        << u"TextEdit"_s << QStringList{u"b"_s, u"FILE"_s};
    // With no mimeapps.list, the cache's text/plain list skips "gone.desktop" and picks a; its %u
    // turns the file into a URL.
    QTest::newRow("default editor from the desktop database")
        << QStringList{system + u"|a.desktop|Exec=a %u"_s, system + u"|mimeinfo.cache|"_s} << u"TextEdit"_s
        << QStringList{u"a"_s, u"URL"_s};
    QTest::newRow("no default editor")
        << QStringList{system + u"|a.desktop|Exec=a %u"_s} << u"TextEdit"_s << QStringList{};
}

void TestDesktopLauncher::commandFor()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, application);
    QFETCH(QStringList, command);

    const QString userData = m_home->filePath(u".local/share"_s);
    for (const QString &line : std::as_const(setup)) {
        const QStringList parts = line.split(u'|');
        // Each setup line is "where|id|keys"; "config" lines write the user's mimeapps.list, and
        // the mimeinfo.cache row writes fixed contents.
        if (parts.at(0) == u"config") {
            QVERIFY(!TestFiles::makeFile(m_home->filePath(u".config/mimeapps.list"_s), parts.at(1).toUtf8())
                         .isEmpty());
        } else if (parts.at(1) == u"mimeinfo.cache") {
            QVERIFY(!TestFiles::makeFile(
                         m_systemData + u"/applications/mimeinfo.cache"_s,
                         "[MIME Cache]\ntext/html=b.desktop;\ntext/plain=gone.desktop;a.desktop;\n")
                         .isEmpty());
        } else {
            entry(parts.at(0) == u"user" ? userData : m_systemData, parts.at(1), parts.at(2));
        }
    }
    // The file name has an apostrophe, double quotes, a space and a non-ASCII letter, to test
    // quoting and encoding; the file does not need to exist.
    const QString file = m_home->filePath(u"Logs/it's a \"log\" ö.txt"_s);
    application.replace(u"SCRIPT"_s, script());
    for (QString &argument : command) {
        argument.replace(u"SCRIPT"_s, script());
        if (argument == u"FILE")
            argument = file;
        else if (argument == u"URL")
            argument = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    }

    const std::optional<QStringList> found = DesktopLauncher::commandFor(file, application);
    // A missing command compares as an empty list, which is what the not-found rows expect.
    QCOMPARE(found.value_or(QStringList{}), command);
}

void TestDesktopLauncher::execFieldCodes_data()
{
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("quoted program with blanks")
        << uR"("/opt/My Pad/pad" --file=%f)"_s << QStringList{u"/opt/My Pad/pad"_s, u"--file=F"_s};
    // Inside quotes, \" and \$ are taken literally, so the shell receives echo "$1".
    QTest::newRow("escapes inside quotes")
        << uR"(sh -c "echo \"\$1\"" %f)"_s << QStringList{u"sh"_s, u"-c"_s, uR"(echo "$1")"_s, u"F"_s};
    // \s is a space at the value level, so it splits pad\sx into two arguments.
    QTest::newRow("value escapes") << uR"(pad\sx %f)"_s << QStringList{u"pad"_s, u"x"_s, u"F"_s};
    // %i expands to nothing here, %c to the given name, %k to the entry path, and %% to a single
    // %.
    QTest::newRow("icon, name, entry, percent")
        << u"pad %i --title=%c --entry %k 100%% %f"_s
        << QStringList{u"pad"_s, u"--title=Pad"_s, u"--entry"_s, u"/e/pad.desktop"_s, u"100%"_s, u"F"_s};
    QTest::newRow("no field code: the file goes last")
        << u"pad --new"_s << QStringList{u"pad"_s, u"--new"_s, u"F"_s};
    // %d and %m are dropped without a trace.
    QTest::newRow("deprecated codes go away") << u"pad %d %f %m"_s << QStringList{u"pad"_s, u"F"_s};
}

void TestDesktopLauncher::execFieldCodes()
{
    QFETCH(QString, exec);
    QFETCH(QStringList, arguments);
    QCOMPARE(DesktopLauncher::expandExec(exec, u"F"_s, u"/e/pad.desktop"_s, u"Pad"_s), arguments);
}

void TestDesktopLauncher::startsTheProgramWithTheFile()
{
    entry(m_home->filePath(u".local/share"_s), u"recorder.desktop"_s,
          u"Exec=\"%1\" --open %f"_s.arg(script()));
    QVERIFY(!TestFiles::makeFile(m_home->filePath(u".config/mimeapps.list"_s),
                                 "[Default Applications]\ntext/plain=recorder.desktop\n")
                 .isEmpty());
    const QString file = TestFiles::makeFile(m_home->filePath(u"Logs/Tidewick log ü.txt"_s), "lines\n");
    QVERIFY(!file.isEmpty());

    DesktopLauncher launcher;
    // A true result means the program was started; it runs on its own, so its output is waited
    // for.
    QVERIFY(launcher.openFileWithApplication(file, u"TextEdit"_s));
    // The script writes its output file only once it runs, so the check waits up to ten seconds
    // for it.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(script() + u".out"_s).size() > 0, 10000);
    // The output holds the fixed --open argument and then the file path, each on its own line.
    QTRY_COMPARE(QString::fromUtf8(TestFiles::readAll(script() + u".out"_s)), u"--open\n"_s + file + u'\n');
    QVERIFY(!launcher.openFileWithApplication(file, u"no-such-editor"_s));
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestDesktopLauncher)
#include "tst_desktoplauncher.moc"
