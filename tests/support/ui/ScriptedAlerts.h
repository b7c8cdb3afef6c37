#pragma once

#include "AlertPresenter.h"

#include <QList>

#include <functional>

// An alert presenter for tests: records every alert it is asked to show and answers from a queue
// of scripted answers, then with the default answer (OK, check box on) once the queue is empty.
class ScriptedAlerts : public AlertPresenter
{
public:
    AlertAnswer present(const AlertRequest &request) override;

    // Queues the answer for the next alert.
    void answerNext(AlertAnswer answer) { m_answers.append(answer); }
    void setDefaultAnswer(AlertAnswer answer) { m_defaultAnswer = answer; }
    qsizetype pendingAnswers() const { return m_answers.size(); }

    // When on, every alert with a help number has its help button pressed before it is answered.
    void setPressesHelp(bool on) { m_pressesHelp = on; }
    // Runs while an alert is "on screen", after it was recorded (to act in the middle of a
    // sequence, for example to end the program while an alert waits).
    void setOnPresent(std::function<void(const AlertRequest &)> hook) { m_onPresent = std::move(hook); }

    const QList<AlertRequest> &shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

private:
    QList<AlertRequest> m_shown;
    QList<AlertAnswer> m_answers;
    AlertAnswer m_defaultAnswer;
    bool m_pressesHelp = false;
    std::function<void(const AlertRequest &)> m_onPresent;
};
