#pragma once

#include "AlertPresenter.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class Reservoir;
class Settings;

// The one way the program asks and warns: alertMessage() shows an alert through the presenter
// and returns 1 for the OK button, 0 for the cancel button.
//
// Bert decides, the presenter shows. A warning with a suppression key that the user switched off
// answers 1 at once, and so does every alert while there is no presenter yet (before the main
// window exists). When the user clears the check box of a warning, Bert switches the key off,
// writes the settings to disk and emits warningsChanged().
class Bert : public QObject
{
    Q_OBJECT

public:
    // The presenter may be null and must outlive its use here (or be replaced first).
    Bert(Settings &settings, Reservoir &warnings, AlertPresenter *presenter, QObject *parent = nullptr);

    // The localized "OK" and "Cancel". Callers whose OK button leaves things as they are pass
    // AlertCancelButtonTitle() itself (or a copy of it) as the OK title; that takes the cancel
    // button's key away (see isCancelTitleObject()).
    static const QString &AlertOkButtonTitle();
    static const QString &AlertCancelButtonTitle();
    // True when the title is the shared cancel title object or a copy of it. An equal text
    // made elsewhere is not: it is a cancel button that happens to read "Cancel".
    static bool isCancelTitleObject(const QString &title);

    // message, informative text, OK title (none: "OK"), cancel title (none: "Cancel" on a button
    // that cannot be pressed), help number (0: no help button), the window the alert belongs to
    // (none: free-standing) and the suppression key (empty: the alert cannot be switched off).
    int alertMessage(const QString &message, const QString &info, const std::optional<QString> &ok,
                     const std::optional<QString> &cancel, int help, QObject *attachedTo, const QString &key);
    // The same with the request spelled out; the request's okTitleIsCancelTitle is taken as given.
    int alertMessage(const AlertRequest &request);

    // The answer of the last alert that was shown (1 before the first).
    int code() const { return m_code; }

    AlertPresenter *presenter() const { return currentPresenter(); }
    void setPresenter(AlertPresenter *presenter);
    Reservoir &warnings() { return m_warnings; }
    const Reservoir &warnings() const { return m_warnings; }

signals:
    // A warning was switched off by its check box ("WarningsChanged").
    void warningsChanged();
    // The help button of an alert was pressed; the alert stays open.
    void helpRequested(int helpNumber);

private:
    AlertPresenter *currentPresenter() const;

    Settings &m_settings;
    Reservoir &m_warnings;
    AlertPresenter *m_presenter = nullptr;
    // Set when the presenter is a QObject (the alert window): a presenter that was deleted
    // counts as no presenter instead of being called.
    QPointer<QObject> m_presenterObject;
    bool m_presenterIsObject = false;
    int m_code = 1;
};
