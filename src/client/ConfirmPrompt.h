#pragma once

#include "ConfirmAsker.h"

#include <QString>

class QWidget;

// Shows a ConfirmQuestion in a message box with Yes and No, over the progress window, and waits
// for the person to answer.
class ConfirmPrompt : public ConfirmAsker
{
public:
    ConfirmPrompt(QWidget *parent, QString title);

    bool ask(const ConfirmQuestion &question) override;

private:
    QWidget *m_parent;
    QString m_title;
};
