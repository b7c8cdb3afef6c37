#pragma once

#include "UpdateView.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class Settings;

// The update window: the message with both versions and the download size, the release notes as
// plain text, and the download button. It opens centred on the screen the first time; after that
// where the user left it (its frame is kept under "NSWindow Frame upd"). The update check's panels
// are shown over the main window.
class UpdateWindow : public QWidget, public UpdateView
{
    Q_OBJECT

public:
    // The settings and the main window must outlive the window.
    UpdateWindow(Settings &settings, QWidget *mainWindow);

    void showPanel(PanelKind kind, const QString &title, const QString &message,
                   const QString &button) override;
    void showUpdate(const QString &message, const QString &releaseNotes) override;

    QLabel *messageLine() const { return m_info; }
    QPlainTextEdit *notes() const { return m_notes; }
    QPushButton *downloadButton() const { return m_download; }

    static QString frameKey() { return QStringLiteral("NSWindow Frame upd"); }

signals:
    void downloadRequested();

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeFirstTime();
    void keepFrame();

    Settings &m_settings;
    QWidget *m_mainWindow;
    QLabel *m_info;
    QPlainTextEdit *m_notes;
    QPushButton *m_download;
    bool m_placed = false;
};
