#include "HelpBook.h"

#include "HelpWindow.h"

#include <QDesktopServices>
#include <QFileInfo>

HelpBook::HelpBook(const QString &folder)
    : m_folder(folder)
{ }

QUrl HelpBook::urlForAnchor(const QString &anchor) const
{
    const QString page = m_folder + u'/' + anchor + QStringLiteral(".html");
    if (!anchor.isEmpty() && QFileInfo::exists(page))
        return QUrl::fromLocalFile(page);
    QUrl contents = QUrl::fromLocalFile(m_folder + QStringLiteral("/index.html"));
    if (!anchor.isEmpty())
        contents.setFragment(anchor);
    return contents;
}

bool HelpBook::open(const QString &anchor) const
{
    const QUrl url = urlForAnchor(anchor);
    return (m_opener ? m_opener : &HelpBook::openWithDesktop)(url);
}

bool HelpBook::openWithDesktop(const QUrl &url)
{
    if (!QFileInfo::exists(url.toLocalFile()))
        return false;
    // Without a desktop browser (or without a desktop at all) the page is shown in our own window.
    if (QDesktopServices::openUrl(url))
        return true;
    HelpWindow::showPage(url);
    return true;
}
