#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// One alert as Bert hands it to whatever shows it.
struct AlertRequest
{
    QString message;
    QString info;
    // The button titles; no OK title shows the shared "OK", no cancel title shows the shared
    // "Cancel" on a button that cannot be pressed.
    std::optional<QString> ok;
    std::optional<QString> cancel;
    // The OK title is the shared cancel title itself (the button leaves things as they are):
    // then the cancel button answers no key.
    bool okTitleIsCancelTitle = false;
    // The help book anchor the help button opens; 0 shows no help button.
    int help = 0;
    // The window the alert belongs to, or none. Only the presenter knows what a window is.
    QPointer<QObject> attachedTo;
    // The suppression key; empty when the warning cannot be switched off (no check box).
    QString key;
};

// What the user did: 1 for the OK button, 0 for the cancel button, and whether the check box
// ("show this warning again") was still on.
struct AlertAnswer
{
    int code = 1;
    bool keepWarning = true;
};

// Shows an alert and waits for the answer. The real one is AlertPanel; tests script the answers
// with ScriptedAlerts.
class AlertPresenter
{
public:
    virtual ~AlertPresenter() = default;
    virtual AlertAnswer present(const AlertRequest &request) = 0;

    // Where a press of the help button goes, with the alert's help number. The help button does
    // not end the alert.
    void setHelpHandler(std::function<void(int)> handler) { m_helpHandler = std::move(handler); }

protected:
    void requestHelp(int helpNumber) const
    {
        if (m_helpHandler)
            m_helpHandler(helpNumber);
    }

private:
    std::function<void(int)> m_helpHandler;
};
