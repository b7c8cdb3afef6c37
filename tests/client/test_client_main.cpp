// A test build of Tidewick Client: the same check with its progress window (on Qt's offscreen
// platform unless another is set), but the question before acting on a folder set to ask first is
// answered from the file named on the command line instead of by a person. With a FIFO there, a
// test holds the check at its question for as long as it likes, does what it wants to race the
// check with, and then answers. Built only with the tests; never part of the bundle.
//
//   tidewick-test-client ANSWERS [DATABASE]
//
// At each question the program writes "asking: <question>" on standard output, then opens
// ANSWERS and reads one line: "yes" goes ahead, anything else (or nothing) leaves the items alone.
// The log goes to standard error, as the client's does.

#include "ClientRun.h"
#include "ConfirmAsker.h"
#include "ConfirmQuestion.h"
#include "LogWriter.h"
#include "StandardDescriptors.h"
#include "StopSignal.h"
#include "WindowedCheck.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

class FileAnswers : public ConfirmAsker
{
public:
    explicit FileAnswers(QString path)
        : m_path(std::move(path))
    { }

    bool ask(const ConfirmQuestion &question) override
    {
        std::printf("asking: %s\n", question.text.toUtf8().constData());
        std::fflush(stdout);
        // Opening a FIFO waits here until the test opens it to answer.
        QFile answers(m_path);
        if (!answers.open(QIODevice::ReadOnly))
            return false;
        return answers.readLine().trimmed() == "yes";
    }

private:
    QString m_path;
};

} // namespace

int main(int argc, char *argv[])
{
    if (!StandardDescriptors::ensureOpen())
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty() || arguments.size() > 2) {
        std::fprintf(stderr, "Usage: tidewick-test-client ANSWERS [DATABASE]\n");
        return 2; // a usage error, as the client's own exit codes have it
    }

    StopSignal::install();
    LogWriter log;
    log.takeQtMessages();
    ClientOptions options;
    if (arguments.size() == 2)
        options.databasePath = QFileInfo(arguments.at(1)).absoluteFilePath();
    const QString name = u"Tidewick Client"_s;
    const ClientRun run(options, name, log);
    FileAnswers answers(arguments.first());
    return WindowedCheck(run, name, &answers).exec();
}
