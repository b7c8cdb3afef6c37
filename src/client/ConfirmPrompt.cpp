#include "ConfirmPrompt.h"

#include "ConfirmQuestion.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

using namespace Qt::StringLiterals;

ConfirmPrompt::ConfirmPrompt(QWidget *parent, QString title, std::optional<bool> scriptedAnswer)
    : m_parent(parent)
    , m_title(std::move(title))
    , m_scripted(scriptedAnswer)
{ }

bool ConfirmPrompt::ask(const ConfirmQuestion &question) const
{
    QMessageBox box(question.destructive ? QMessageBox::Warning : QMessageBox::Question, m_title,
                    question.text, QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(question.informative);
    box.setDetailedText(question.details);
    box.setDefaultButton(question.destructive ? QMessageBox::No : QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    if (m_scripted) {
        const QMessageBox::StandardButton answer = *m_scripted ? QMessageBox::Yes : QMessageBox::No;
        QTimer::singleShot(0, &box, [&box, answer] { box.button(answer)->click(); });
    }
    return box.exec() == QMessageBox::Yes;
}

std::optional<bool> ConfirmPrompt::scriptedAnswerFromEnvironment()
{
    const QString value = qEnvironmentVariable("TIDEWICK_CLIENT_ANSWER").trimmed().toLower();
    if (value == u"yes"_s)
        return true;
    if (value == u"no"_s)
        return false;
    return std::nullopt;
}
