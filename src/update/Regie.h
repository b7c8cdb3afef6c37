#pragma once

#include "UpdateNetwork.h"
#include "UpdateView.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

// The update check: downloads the update information file from the maker's web server, compares
// its version with the program's own and reports. Loud checks (the user asked) report every
// outcome; quiet ones (at launch) show only a newer version and stay silent otherwise. One check
// at a time: a check asked for while another runs is ignored.
class Regie : public QObject
{
    Q_OBJECT

public:
    // The file's name beside the home page.
    static constexpr const char *UpdateFileName = "tidewickx.plist";
    // Bodies larger than this are no update information; the transfer stops there.
    static constexpr qint64 MaximumBody = 1024 * 1024;
    static constexpr int MaximumRedirects = 5;

    struct Services
    {
        // The maker's home page, ending in "/"; the update file lies beside it.
        QUrl homePage;
        // When valid, asked instead of the file beside the home page (for mirrors and tests).
        QUrl updateAddress;
        // The program's own version text ("CFBundleShortVersionString").
        QString ownVersion;
        UpdateView *view = nullptr;
        // Opens an address in the web browser.
        std::function<bool(const QUrl &)> openUrl;
        // The network, asked for when a check starts (the application loads it then); a check
        // without one reports that no connection could be made.
        std::function<UpdateNetwork *()> network;
    };

    explicit Regie(const Services &services, QObject *parent = nullptr);
    ~Regie() override;

    // How long a transfer may take in all (40 seconds).
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    // The address the check asks.
    QUrl updateAddress() const;
    bool isChecking() const { return m_transfer != nullptr; }
    // The download address of the newer version the last check found; empty until then.
    QString downloadAddress() const { return m_downloadUrl; }

public slots:
    // Starts a check: loud when the user asked for it, quiet at launch.
    void chku(bool loud);
    // The update window's download button: opens the download address in the browser. Only web
    // addresses are opened; the address came from the network.
    void dwnl();

signals:
    // A check ended (whatever it found).
    void checkFinished();

private:
    void received();
    void finished();
    void timedOut();
    void report(UpdateView::PanelKind kind, const QString &title, const QString &message,
                const QString &button);
    void reportUnreadable();
    void release();

    Services m_services;
    std::unique_ptr<UpdateTransfer> m_transfer;
    QByteArray m_data;
    QTimer m_timer;
    std::chrono::milliseconds m_timeout{40000};
    bool m_loud = false;
    bool m_tooLarge = false;
    bool m_timedOut = false;
    QString m_downloadUrl;
};
