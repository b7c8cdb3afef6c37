// How a path reads in the checking programs' log: quoted, with control characters escaped so that
// one entry stays one line, and names that are not UTF-8 decoded as the rest of the program
// decodes them. The fast ways for plain paths must read exactly as the general one.

#include "LogText.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

class TestLogText : public QObject
{
    Q_OBJECT

private slots:
    void quoted_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("plain"); // printable ASCII: nothing to decode or escape

        QTest::newRow("empty") << QByteArray() << u"“”"_s << true;
        QTest::newRow("plain ASCII") << QByteArray("/home/u/Downloads/report 2024 (final).pdf")
                                     << u"“/home/u/Downloads/report 2024 (final).pdf”"_s << true;
        QTest::newRow("every printable ASCII byte")
            << QByteArray(" ~!\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}")
            << u"“ ~!\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}”"_s << true;
        QTest::newRow("UTF-8") << QByteArray("/d/Überweisung – 東京.pdf") << u"“/d/Überweisung – 東京.pdf”"_s
                               << false;
        QTest::newRow("line break, tab, return")
            << QByteArray("/d/a\nb\tc\rd") << u"“/d/a\\nb\\tc\\rd”"_s << false;
        QTest::newRow("escape and delete")
            << QByteArray("/d/a\x1b[1m\x7f") << u"“/d/a\\x1b[1m\\x7f”"_s << false;
        QTest::newRow("control after UTF-8") << QByteArray("/d/é\x01") << u"“/d/é\\x01”"_s << false;
        QTest::newRow("not UTF-8") << QByteArray("/d/caf\xe9.txt")
                                   << QString(u"“"_s + QFile::decodeName("/d/caf\xe9.txt") + u"”"_s) << false;
        // The highest byte must not pass for ASCII (0xff + 1 wraps to 0).
        QTest::newRow("byte 0xff") << QByteArray("/d/\xff")
                                   << QString(u"“"_s + QFile::decodeName("/d/\xff") + u"”"_s) << false;
        QTest::newRow("long plain path")
            << QByteArray(300, 'x') << QString(u"“"_s + QString(300, u'x') + u"”"_s) << true;
        QByteArray longWithControl(300, 'x');
        longWithControl[257] = '\x1f';
        QTest::newRow("long path, control at the end")
            << longWithControl
            << QString(u"“"_s + QString(257, u'x') + u"\\x1f"_s + QString(42, u'x') + u"”"_s) << false;
    }

    void quoted()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, expected);
        QFETCH(bool, plain);
        QCOMPARE(LogText::quoted(path), expected);
        // The text form, for a path that is valid UTF-8, reads the same.
        if (QFile::encodeName(QFile::decodeName(path)) == path)
            QCOMPARE(LogText::quoted(QFile::decodeName(path)), expected);
        QString appended = u"Moved "_s;
        LogText::appendQuoted(&appended, path);
        QCOMPARE(appended, u"Moved "_s + expected);
        QCOMPARE(LogText::isPrintableAscii(path), plain);
        std::string line = "Would move ";
        QCOMPARE(LogText::appendQuotedPlain(&line, path), plain);
        if (plain)
            QCOMPARE(QString::fromStdString(line), u"Would move "_s + expected);
        else
            QCOMPARE(line, std::string("Would move ")); // nothing appended
    }

    // The test looks at several bytes at once: every byte value, at every place of paths of
    // every length up to two words and a half, against the plain definition.
    void printableAsciiEveryByteAndPlace()
    {
        for (int size = 1; size <= 20; ++size) {
            for (int place = 0; place < size; ++place) {
                QByteArray path(size, 'a');
                for (int byte = 0; byte < 256; ++byte) {
                    path[place] = char(byte);
                    const bool plain = byte >= 0x20 && byte <= 0x7e;
                    if (LogText::isPrintableAscii(path) != plain)
                        QFAIL(qPrintable(
                            QStringLiteral("byte 0x%1 at %2 of %3").arg(byte, 2, 16).arg(place).arg(size)));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestLogText)
#include "tst_logtext.moc"
