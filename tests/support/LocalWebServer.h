#pragma once

// A small web server on 127.0.0.1 for tests of code that talks HTTP: each path answers with a chosen
// status, headers and body; a path may also never answer (to run into time-outs). Requests are
// recorded. It serves from the test's own event loop, so the test must let events run.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class LocalWebServer : public QObject
{
    Q_OBJECT

public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
        bool silent = false; // keeps the connection open and never answers
    };

    LocalWebServer();

    bool isListening() const { return m_server.isListening(); }
    void route(const QString &path, const Response &response) { m_routes.insert(path, response); }
    // A redirect to location (a path of this server or a whole address).
    void redirect(const QString &path, const QString &location, int status = 302);
    QUrl url(const QString &path) const;
    // The paths asked for, in order.
    const QStringList &requests() const { return m_requests; }
    // Stops listening: later connections are refused.
    void close() { m_server.close(); }

private:
    void answer(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QString, Response> m_routes;
    QStringList m_requests;
};
