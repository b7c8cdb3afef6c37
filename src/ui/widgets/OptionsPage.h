#pragma once

#include "CommandTag.h"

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
    OptionsPage(PageBinder &binder, QWidget *parent = nullptr);

    QCheckBox *progressBox() const { return m_progress; }
    QCheckBox *logBox() const { return m_log; }
    QLineEdit *logField() const { return m_logFile; }
    QCheckBox *notificationsBox() const { return m_notifications; }
    QCheckBox *updateBox() const { return m_update; }
    // The outlets warn and wart.
    QCheckBox *warningsBox() const { return m_warnings; }
    QLabel *warningsText() const { return m_warningsText; }

public slots:
    // The warnings check box and the line beside it: on while no warning is switched off.
    void showWarningsSummary(bool noneSuppressed, const QString &text);

signals:
    // A button or check box with a tag was clicked (the warnings check box), with the state the
    // check box has now.
    void buttonCommand(CommandTag tag, bool checked);

private:
    QCheckBox *m_progress;
    QCheckBox *m_log;
    QLineEdit *m_logFile;
    QCheckBox *m_notifications;
    QCheckBox *m_update;
    QCheckBox *m_warnings;
    QLabel *m_warningsText;
};
