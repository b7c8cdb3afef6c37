#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QSocketNotifier;

// Keeps one running instance per user and home folder: two would fight over the crontab and the
// database. The first instance listens on a local socket; a later one finds it there, asks it to
// show its window, and ends.
//
// The socket lies in $XDG_RUNTIME_DIR (private to the user), else in the temporary folder, and its
// name carries the user id and a digest of the home folder, so that tests with a home folder of
// their own do not meet the user's running program. A lock file around the check makes two
// programs started at the same moment agree on which one runs.
//
// A plain Unix socket watched by the event loop: the socket classes of Qt's network module would
// load that module and the libraries it needs before the window could show.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket's path for the current user and home folder.
    static QString serverName();

    // Becomes the running instance, or, when another one runs, asks it to show its window.
    // Answers true when this program is the running instance and should go on.
    bool claim();

    bool isListening() const;

signals:
    // A later start asked this instance to show its window.
    void activationRequested();

private:
    struct Caller
    {
        std::unique_ptr<QSocketNotifier> notifier;
        QByteArray received;
    };

    bool listen(const QString &name);
    void acceptConnections();
    void readFrom(int fd);
    void closeCaller(int fd);

    int m_listener = -1;
    QString m_path;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::map<int, Caller> m_callers;
};
