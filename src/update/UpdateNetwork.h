#pragma once

#include <QByteArray>
#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>

class QUrl;

// One download of the update information file, as the check reads it. Made by an UpdateNetwork;
// destroying it stops it, and no callback comes after that.
class UpdateTransfer
{
public:
    // What the transfer tells as it goes; each runs from the event loop.
    struct Callbacks
    {
        // A new response began (after a redirect): what was read before is not its body.
        std::function<void()> metaDataChanged;
        std::function<void()> readyRead;
        std::function<void()> finished;
    };

    virtual ~UpdateTransfer() = default;

    // Up to maximum bytes of the body received so far.
    virtual QByteArray read(qint64 maximum) = 0;
    virtual bool isOpen() const = 0;
    // Stops the transfer; finished follows.
    virtual void abort() = 0;

    // Once finished: whether the network failed (no connection, refused, unreachable, aborted, a
    // redirect gone wrong), as opposed to a server that answered, even with an error page.
    virtual bool networkFailed() const = 0;
    virtual QString errorString() const = 0;
    // The status of the last response, 0 without one.
    virtual int httpStatus() const = 0;
};

// Starts downloads: never from a cache, following at most maximumRedirects redirects to web
// addresses, never from https back to http. The application loads its network from a plugin when
// the first check starts, so that Qt's network module and the libraries it needs are not loaded
// before its window shows; the interfaces are header-only so that the plugin needs nothing else.
class UpdateNetwork
{
public:
    virtual ~UpdateNetwork() = default;
    virtual std::unique_ptr<UpdateTransfer> get(const QUrl &address, int maximumRedirects,
                                                UpdateTransfer::Callbacks callbacks) = 0;
};

#define UpdateNetwork_iid "se.fenlow.tidewick.UpdateNetwork/1"
Q_DECLARE_INTERFACE(UpdateNetwork, UpdateNetwork_iid)
