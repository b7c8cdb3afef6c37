/*
 * Bert turns alert calls into AlertRequests, answers warnings whose key the Reservoir has switched
 * off without showing them, hands the rest to the presenter and folds the presenter's answer to 0
 * or 1. A cleared warning check box switches the key off and saves the settings at once. The help
 * handler Bert installs on each presenter re-emits help presses as helpRequested().
 */
#include "Bert.h"

#include "Reservoir.h"

#include <Settings.h>

#include <QCoreApplication>
#include <QPointer>

Bert::Bert(Settings &settings, Reservoir &warnings, AlertPresenter *presenter, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_warnings(warnings)
{
    setPresenter(presenter);
}

const QString &Bert::AlertOkButtonTitle()
{
    // Made once, on first use; callers that pass this very object are told apart from an equal
    // text by isCancelTitleObject().
    static const QString title = QCoreApplication::translate("Bert", "OK");
    return title;
}

const QString &Bert::AlertCancelButtonTitle()
{
    static const QString title = QCoreApplication::translate("Bert", "Cancel");
    return title;
}

bool Bert::isCancelTitleObject(const QString &title)
{
    // Copies of a QString share its characters until one of them changes, so the shared
    // storage tells the shared title (and every copy of it) from an equal text made elsewhere.
    const QString &shared = AlertCancelButtonTitle();
    return !shared.isEmpty() && title.constData() == shared.constData() && title.size() == shared.size();
}

void Bert::setPresenter(AlertPresenter *presenter)
{
    // The replaced presenter loses its handler, so its help button no longer reaches this object.
    if (AlertPresenter *old = currentPresenter(); old && old != presenter)
        old->setHelpHandler({});
    m_presenter = presenter;
    // Null for a presenter that is not a QObject; such a presenter is used as given.
    m_presenterObject = dynamic_cast<QObject *>(presenter);
    m_presenterIsObject = !m_presenterObject.isNull();
    if (m_presenter) {
        // The presenter may outlive this object.
        m_presenter->setHelpHandler([self = QPointer<Bert>(this)](int helpNumber) {
            if (self)
                emit self->helpRequested(helpNumber);
        });
    }
}

int Bert::alertMessage(const QString &message, const QString &info, const std::optional<QString> &ok,
                       const std::optional<QString> &cancel, int help, QObject *attachedTo,
                       const QString &key)
{
    AlertRequest request;
    request.message = message;
    request.info = info;
    request.ok = ok;
    request.cancel = cancel;
    request.okTitleIsCancelTitle = ok && isCancelTitleObject(*ok);
    request.help = help;
    request.attachedTo = attachedTo;
    request.key = key;
    return alertMessage(request);
}

AlertPresenter *Bert::currentPresenter() const
{
    // A QObject presenter that has been deleted reads as none, so alerts then answer 1.
    if (m_presenterIsObject && !m_presenterObject)
        return nullptr;
    return m_presenter;
}

int Bert::alertMessage(const AlertRequest &request)
{
    AlertPresenter *presenter = currentPresenter();
    if (!presenter)
        return 1;
    if (!request.key.isEmpty() && !m_warnings.onForKey(request.key))
        return 1;

    const AlertAnswer answer = presenter->present(request);
    // Any code but 0 counts as OK: 2 or -1 gives 1.
    m_code = answer.code == 0 ? 0 : 1;
    if (!request.key.isEmpty() && !answer.keepWarning) {
        m_warnings.setOn(false, request.key);
        m_settings.synchronize();
        emit warningsChanged();
    }
    return m_code;
}
