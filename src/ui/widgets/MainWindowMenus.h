#pragma once

#include "CommandTag.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;

// The menu bar of the main window. Items that carry a command tag send it through
// menuCommand(); whether they are enabled, and what the delete items read, is asked of a
// validator by tag each time a menu opens (and whenever the window asks). Items whose commands
// arrive with later work exist already so the menus keep their shape; their validator keeps them
// disabled.
class MainWindowMenus : public QObject
{
    Q_OBJECT

public:
    explicit MainWindowMenus(QMenuBar *bar, QObject *parent = nullptr);

    QAction *actionForTag(CommandTag tag) const { return m_tagged.value(tag); }
    QList<CommandTag> tags() const { return m_tagged.keys(); }
    QAction *quitAction() const { return m_quit; }
    QAction *helpAction() const { return m_help; }
    // The outlet rmen: disabled until the update check is there to enable it.
    QAction *checkForUpdateAction() const { return m_checkForUpdate; }
    QAction *aboutAction() const { return m_about; }
    // The menus of the folder and of the rule commands, which buttons of the window open too.
    QMenu *folderMenu() const { return m_folderMenu; }
    QMenu *ruleMenu() const { return m_ruleMenu; }

    // The validator answers whether the item is enabled; it may change *title, which starts as
    // the item's own title.
    void setValidator(std::function<bool(CommandTag tag, QString *title)> validator)
    {
        m_validator = std::move(validator);
    }

    // Items answered by a controller of their own: these tags ask this validator instead.
    void setValidatorFor(const QList<CommandTag> &tags, const std::function<bool(CommandTag tag)> &validator)
    {
        for (const CommandTag tag : tags)
            m_validatorsByTag.insert(tag, validator);
    }

public slots:
    void validate();

signals:
    void menuCommand(CommandTag tag);

private:
    QAction *tagged(QMenu *menu, const QString &title, CommandTag tag, const QKeySequence &shortcut = {});

    QHash<CommandTag, QAction *> m_tagged;
    QAction *m_quit = nullptr;
    QAction *m_help = nullptr;
    QAction *m_checkForUpdate = nullptr;
    QAction *m_about = nullptr;
    QMenu *m_folderMenu = nullptr;
    QMenu *m_ruleMenu = nullptr;
    std::function<bool(CommandTag tag, QString *title)> m_validator;
    QHash<CommandTag, std::function<bool(CommandTag tag)>> m_validatorsByTag;
    QHash<CommandTag, QString> m_titles;
};
