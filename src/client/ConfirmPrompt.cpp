/*
 * Shows a ConfirmQuestion as a modal Yes/No box over the parent and answers true only when the
 * person chooses Yes.
 */
#include "ConfirmPrompt.h"

#include "ConfirmQuestion.h"

#include <QMessageBox>

ConfirmPrompt::ConfirmPrompt(QWidget *parent, QString title)
    : m_parent(parent)
    , m_title(std::move(title))
{ }

bool ConfirmPrompt::ask(const ConfirmQuestion &question)
{
    QMessageBox box(question.destructive ? QMessageBox::Warning : QMessageBox::Question, m_title,
                    question.text, QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(question.informative);
    box.setDetailedText(question.details);
    // For a destructive question No is the default, so pressing Return does not delete; Escape
    // always answers No.
    box.setDefaultButton(question.destructive ? QMessageBox::No : QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
