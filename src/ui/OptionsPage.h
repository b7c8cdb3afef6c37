#pragma once

#include <QWidget>

class PageBinder;
class QCheckBox;
class QLabel;
class QLineEdit;

// The third tab of the main window: how the checking client runs (progress, log file), desktop
// notifications, the automatic update check, and the warnings the user switched off.
class OptionsPage : public QWidget
{
    Q_OBJECT

public:
    // The warnings check box's tag.
    static constexpr int WarningsTag = 100;

    OptionsPage(PageBinder &binder, QWidget *parent = nullptr);

    QCheckBox *progressBox() const { return m_progress; }
    QCheckBox *logBox() const { return m_log; }
    QLineEdit *logField() const { return m_logFile; }
    QCheckBox *notificationsBox() const { return m_notifications; }
    QCheckBox *updateBox() const { return m_update; }
    // The outlets warn and wart.
    QCheckBox *warningsBox() const { return m_warnings; }
    QLabel *warningsText() const { return m_warningsText; }

signals:
    // A button or check box with a tag was clicked (the warnings check box).
    void buttonCommand(int tag);

private:
    QCheckBox *m_progress;
    QCheckBox *m_log;
    QLineEdit *m_logFile;
    QCheckBox *m_notifications;
    QCheckBox *m_update;
    QCheckBox *m_warnings;
    QLabel *m_warningsText;
};
