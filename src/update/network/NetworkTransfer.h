#pragma once

#include "UpdateNetwork.h"

#include <QPointer>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// The update check's network through Qt's network module: one access manager, made when first
// asked.
class QtUpdateNetwork : public UpdateNetwork
{
public:
    QtUpdateNetwork();
    ~QtUpdateNetwork() override;

    std::unique_ptr<UpdateTransfer> get(const QUrl &address, int maximumRedirects,
                                        UpdateTransfer::Callbacks callbacks) override;

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
};
