/*
 * Runs one update check at a time: chku starts a transfer and a single-shot timer, received
 * gathers the body up to a size limit, and finished, reached normally or after an abort for size
 * or time, turns the outcome into one panel or the update window. A held transfer marks a running
 * check, and finished releases it before showing anything. Panels appear only on loud checks,
 * while a newer version is shown on any check and its download address is kept for dwnl.
 */
#include "Regie.h"

#include "UpdateInfo.h"

#include <charconv>

namespace {

bool isWebAddress(const QUrl &url)
{
    // Needs a host and an http or https scheme, so file and relative addresses fail.
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// Every word with a capital first letter and the rest in small letters ("Connection Refused").
QString capitalized(const QString &text)
{
    QString result = text;
    bool wordStart = true;
    // The first letter and any letter after whitespace are raised and every other lowered:
    // "connection refused" becomes "Connection Refused", "HTTP error" becomes "Http Error".
    for (QChar &c : result) {
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = c.isSpace();
    }
    return result;
}

// The way the message writes a version: one digit after the decimal point, rounded as printf's
// "%.1f" does (the exact value, ties to even: 1.25 gives 1.2), whatever the locale.
QString oneDecimal(double version)
{
    char text[64];
    // to_chars ignores the locale, so the separator is a point even where the user's locale writes
    // a comma.
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, version, std::chars_format::fixed, 1);
    return QString::fromLatin1(text, written.ptr - text);
}

} // namespace

Regie::Regie(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Regie::timedOut);
}

Regie::~Regie() = default;

QUrl Regie::updateAddress() const
{
    if (!m_services.updateAddress.isEmpty())
        return m_services.updateAddress;
    // resolved() replaces whatever follows the home page's last "/", so the file lands beside the
    // page.
    return m_services.homePage.resolved(QUrl(QString::fromLatin1(UpdateFileName)));
}

void Regie::chku(bool loud)
{
    if (m_transfer)
        return;
    m_loud = loud;
    m_tooLarge = false;
    m_timedOut = false;
    const QUrl address = updateAddress();
    // Asked for only now, so the network plugin loads on the first check; a missing network is
    // reported like an unusable address.
    UpdateNetwork *network = m_services.network ? m_services.network() : nullptr;
    if (!isWebAddress(address) || !network) {
        report(UpdateView::PanelKind::Warning, tr("No connection could be established."),
               tr("Please check your network settings and try again."), tr("Bummer!"));
        return;
    }
    m_data.clear();
    UpdateTransfer::Callbacks callbacks;
    // Only the body of the last response counts (the one after the redirects).
    callbacks.metaDataChanged = [this] { m_data.clear(); };
    callbacks.readyRead = [this] { received(); };
    callbacks.finished = [this] { finished(); };
    m_transfer = network->get(address, MaximumRedirects, std::move(callbacks));
    // Started after get, so the limit covers the whole transfer including redirects; on expiry
    // timedOut aborts, which still ends in finished.
    m_timer.start(m_timeout);
}

void Regie::received()
{
    if (!m_transfer || m_tooLarge || !m_transfer->isOpen())
        return;
    // Asks only for what still fits plus one byte, so m_data tops out at MaximumBody + 1 and
    // crossing the limit shows: with 1,048,570 bytes held it reads at most 7.
    m_data += m_transfer->read(MaximumBody + 1 - m_data.size());
    if (m_data.size() > MaximumBody) {
        m_tooLarge = true;
        m_transfer->abort();
    }
}

void Regie::timedOut()
{
    if (!m_transfer)
        return;
    m_timedOut = true;
    m_transfer->abort();
}

void Regie::finished()
{
    m_timer.stop();
    if (!m_transfer)
        return;
    // Picks up bytes that arrived with the finish without a readyRead of their own.
    received();
    const bool networkFailed = m_transfer->networkFailed();
    const QString description = m_transfer->errorString();
    const int status = m_transfer->httpStatus();
    const QByteArray body = m_data;
    const bool tooLarge = m_tooLarge;
    const bool timedOut = m_timedOut;
    // Everything needed is copied out first because release destroys the transfer and clears
    // m_data; it runs before any panel, so isChecking is already false while the result shows.
    release();

    const QString noConnection =
        tr("No connection could be established. Please check your network settings and try again.");
    // An abort for size or time also leaves a network error, so those two flags are tested before
    // networkFailed.
    if (tooLarge) {
        reportUnreadable();
    } else if (timedOut) {
        report(UpdateView::PanelKind::Warning, capitalized(tr("The request timed out.")), noConnection,
               tr("Bummer!"));
    } else if (networkFailed) {
        // The network failed (refused, unreachable, redirected badly). A server that answered with
        // an error page falls through to the file check below.
        report(UpdateView::PanelKind::Warning, capitalized(description), noConnection, tr("Bummer!"));
    } else if (status >= 300 && status < 400) {
        // A redirect that was not followed: to another scheme, or from https back to http.
        report(UpdateView::PanelKind::Warning,
               capitalized(tr("Redirected to an address that is not safe to follow.")), noConnection,
               tr("Bummer!"));
    } else if (const Result<UpdateInfo> info = UpdateInfo::parse(body); !info) {
        reportUnreadable();
    } else {
        const double current = UpdateInfo::decimalVersion(m_services.ownVersion);
        // The own version goes through the same leading-number rule, so "2.1.3" counts as 2.1;
        // only a strictly larger file version is newer.
        if (info->version > current) {
            m_downloadUrl = info->downloadUrl;
            if (m_services.view)
                m_services.view->showUpdate(
                    tr("The latest version is %1; you are currently using version %2. The new "
                       "version is available for download now (%3).")
                        .arg(oneDecimal(info->version), oneDecimal(current), info->fileSize),
                    info->releaseNotes);
        } else {
            report(UpdateView::PanelKind::Information, tr("No new version is available."),
                   tr("Please check again later."), tr("Sigh"));
        }
    }
    // Reached for every started transfer, but not when chku gave up before starting one.
    emit checkFinished();
}

void Regie::reportUnreadable()
{
    report(
        UpdateView::PanelKind::Information, tr("Cannot read update information."),
        tr("The XML file may be missing or incorrectly formatted. If this problem persist, please be so kind "
           "and notify the developers (Help > Send Us E-mail)."),
        tr("Sigh"));
}

void Regie::report(UpdateView::PanelKind kind, const QString &title, const QString &message,
                   const QString &button)
{
    // Quiet checks drop every panel; showUpdate does not pass through here.
    if (m_loud && m_services.view)
        m_services.view->showPanel(kind, title, message, button);
}

void Regie::release()
{
    m_transfer.reset();
    m_data.clear();
    m_data.squeeze();
}

void Regie::dwnl()
{
    if (m_downloadUrl.isEmpty())
        return;
    const QUrl address(m_downloadUrl);
    if (!isWebAddress(address)) {
        // Asked for by the user, so said even after a quiet check.
        if (m_services.view)
            m_services.view->showPanel(UpdateView::PanelKind::Warning,
                                       tr("The download address cannot be opened."),
                                       tr("The update information names “%1”, which is not a web address. "
                                          "Tidewick opens only http and "
                                          "https addresses.")
                                           .arg(m_downloadUrl),
                                       tr("OK"));
        return;
    }
    if (m_services.openUrl)
        m_services.openUrl(address);
}
