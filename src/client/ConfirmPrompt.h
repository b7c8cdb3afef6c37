#pragma once

#include <QString>

#include <optional>

class QWidget;
struct ConfirmQuestion;

// Shows a ConfirmQuestion in a message box with Yes and No, over the progress window.
//
// Tests cannot click: the environment variable TIDEWICK_CLIENT_ANSWER ("yes" or "no"), meant for
// testing only, makes the box answer itself once it is shown, so the whole path still runs.
class ConfirmPrompt
{
public:
    ConfirmPrompt(QWidget *parent, QString title, std::optional<bool> scriptedAnswer = std::nullopt);

    bool ask(const ConfirmQuestion &question) const;

    // The answer TIDEWICK_CLIENT_ANSWER gives; nothing when it is unset or neither "yes" nor "no".
    static std::optional<bool> scriptedAnswerFromEnvironment();

private:
    QWidget *m_parent;
    QString m_title;
    std::optional<bool> m_scripted;
};
