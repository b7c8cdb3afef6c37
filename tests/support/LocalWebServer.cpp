/*
 * Serves chosen HTTP responses on a localhost port. The constructor listens and adopts each new
 * socket. answer() gathers the request bytes on that socket until the headers end, looks the path
 * up in the routes and writes one response, then disconnects. Routes set with route() or
 * redirect() before the request arrives decide the answer, and a path without a route gets a 404.
 */
#include "LocalWebServer.h"

#include <QTcpSocket>

namespace {

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

LocalWebServer::LocalWebServer()
{
    // No port is given, so the system picks a free one; url() reads it back from the server.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Parented to the server, so sockets still open when it goes, silent ones included, go
            // with it.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void LocalWebServer::redirect(const QString &path, const QString &location, int status)
{
    Response response;
    response.status = status;
    response.headers.append(
        {"Location", location.startsWith(u'/') ? url(location).toEncoded() : location.toUtf8()});
    response.body = "<html><body>Moved</body></html>";
    route(path, response);
}

QUrl LocalWebServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void LocalWebServer::answer(QTcpSocket *socket)
{
    // Everything up to the blank line is the request; a GET has no body.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    // A request may arrive over several readyRead signals, so the bytes so far are kept in a
    // socket property until the blank line arrives.
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    // The flag makes any bytes arriving after the headers return early instead of answering a
    // second time.
    socket->setProperty("answered", true);
    // The request line, such as "GET /a?x=1 HTTP/1.1", splits on spaces. Its second part, query
    // included, is matched exactly against the routes.
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() > 1 ? QString::fromUtf8(requestLine.at(1)) : QString();
    m_requests.append(path);
    const Response response =
        m_routes.value(path, Response{404, "<html><body>Not found</body></html>", {}, false});
    // A silent route records the request but writes nothing and leaves the socket open, so the
    // client waits until its own time-out.
    if (response.silent)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) +
                      "\r\nContent-Length: " + QByteArray::number(response.body.size()) +
                      "\r\nConnection: close\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    socket->write(head + "\r\n");
    socket->write(response.body);
    socket->disconnectFromHost();
}
