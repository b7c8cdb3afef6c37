/*
 * Implements the update network on Qt's network module: get builds an uncached request with a
 * bounded, no-downgrade redirect policy and wraps the reply in a NetworkTransfer that forwards the
 * reply's three signals to the check's callbacks. The transfer holds the reply through a QPointer,
 * so once the reply is gone every query answers empty, closed or failed. Destroying the transfer
 * cuts the signals before aborting, so its own abort reaches no callback.
 */
#include "NetworkTransfer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

class NetworkTransfer : public UpdateTransfer
{
public:
    NetworkTransfer(QNetworkReply *reply, Callbacks callbacks)
        : m_reply(reply)
        , m_callbacks(std::move(callbacks))
    {
        // The reply is the context object, so these connections end when the reply is deleted.
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                         [this] { call(m_callbacks.metaDataChanged); });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [this] { call(m_callbacks.readyRead); });
        QObject::connect(reply, &QNetworkReply::finished, reply, [this] { call(m_callbacks.finished); });
    }

    ~NetworkTransfer() override
    {
        if (!m_reply)
            return;
        // Often destroyed from the reply's own finished signal: the reply goes later.
        m_reply->disconnect();
        m_reply->abort();
        m_reply->deleteLater();
    }

    QByteArray read(qint64 maximum) override { return m_reply ? m_reply->read(maximum) : QByteArray(); }
    bool isOpen() const override { return m_reply && m_reply->isOpen(); }
    void abort() override
    {
        if (m_reply)
            m_reply->abort();
    }
    bool networkFailed() const override
    {
        if (!m_reply)
            return true;
        const QNetworkReply::NetworkError error = m_reply->error();
        // Errors below ContentAccessDenied are connection, proxy, cancellation and redirect
        // failures; higher ones come from a server that answered, such as a missing page, and
        // count as answers.
        return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
    }
    QString errorString() const override { return m_reply ? m_reply->errorString() : QString(); }
    int httpStatus() const override
    {
        return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    }

private:
    // A copy is called: the callback may destroy this transfer.
    static void call(std::function<void()> callback)
    {
        if (callback)
            callback();
    }

    QPointer<QNetworkReply> m_reply;
    Callbacks m_callbacks;
};

} // namespace

QtUpdateNetwork::QtUpdateNetwork() = default;

QtUpdateNetwork::~QtUpdateNetwork() = default;

std::unique_ptr<UpdateTransfer> QtUpdateNetwork::get(const QUrl &address, int maximumRedirects,
                                                     UpdateTransfer::Callbacks callbacks)
{
    if (!m_manager)
        m_manager = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Neither read from nor written to the cache, so every check sees the server's current file.
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Redirects go on to web addresses only, never from https back to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(maximumRedirects);
    return std::make_unique<NetworkTransfer>(m_manager->get(request), std::move(callbacks));
}
