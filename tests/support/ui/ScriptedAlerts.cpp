/*
 * Stands in for the alert presenter: it records each alert, can press help or run a hook on it,
 * and answers from the queue.
 */
#include "ScriptedAlerts.h"

AlertAnswer ScriptedAlerts::present(const AlertRequest &request)
{
    m_shown.append(request);
    // The help is requested only when help pressing is on and the alert has a non-zero help
    // number.
    if (m_pressesHelp && request.help != 0)
        requestHelp(request.help);
    if (m_onPresent)
        m_onPresent(request);
    // Queued answers are used first in, first out, and once the queue is empty every alert gets
    // the default answer.
    return m_answers.isEmpty() ? m_defaultAnswer : m_answers.takeFirst();
}
