/*
 * Builds the menu bar's menus and keeps every item that carries a command tag in two hashes: the
 * tag's action and its original title. Triggering a tagged item emits menuCommand with its tag,
 * and opening any of the menus runs validate(), which sets each tagged item's enabled state and
 * text again. Untagged items (Quit, Help, Check for Update, About) are left to the window and are
 * never touched by validation.
 */
#include "MainWindowMenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

MainWindowMenus::MainWindowMenus(QMenuBar *bar, QObject *parent)
    : QObject(parent)
{
    QMenu *file = bar->addMenu(tr("&File"));
    tagged(file, tr("&Add Folder..."), CommandTag::AddFolder, QKeySequence(Qt::CTRL | Qt::Key_N));
    file->addSeparator();
    tagged(file, tr("&Save"), CommandTag::Save, QKeySequence::Save);
    tagged(file, tr("&Revert to Saved"), CommandTag::Revert);
    file->addSeparator();
    m_quit = file->addAction(tr("&Quit"));
    m_quit->setShortcut(QKeySequence::Quit);
    m_quit->setMenuRole(QAction::QuitRole);

    QMenu *folder = m_folderMenu = bar->addMenu(tr("F&older"));
    tagged(folder, tr("&Settings..."), CommandTag::FolderInfo, QKeySequence(Qt::CTRL | Qt::Key_I));
    tagged(folder, tr("&Preview Next Check..."), CommandTag::Preview, QKeySequence(Qt::CTRL | Qt::Key_P));
    tagged(folder, tr("Show in &File Manager"), CommandTag::ShowFolder);
    tagged(folder, tr("Re&fresh"), CommandTag::RefreshFolder, QKeySequence::Refresh);
    folder->addSeparator();
    tagged(folder, tr("Delete"), CommandTag::DeleteFolder);

    QMenu *rule = m_ruleMenu = bar->addMenu(tr("&Rule"));
    tagged(rule, tr("&Add Rule..."), CommandTag::AddRule, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    tagged(rule, tr("&Edit Rule..."), CommandTag::RuleTable, QKeySequence(Qt::CTRL | Qt::Key_E));
    rule->addSeparator();
    tagged(rule, tr("Delete"), CommandTag::DeleteRule);

    // A check works on every enabled folder, not on the one selected: a menu of its own. (Ctrl+R
    // is the desktop's Refresh in some sessions, which the Folder menu has.)
    QMenu *check = bar->addMenu(tr("&Check"));
    tagged(check, tr("Check &Now"), CommandTag::CheckNow, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    check->addSeparator();
    tagged(check, tr("&Restore Last Check..."), CommandTag::RestoreLastCheck);

    QMenu *window = bar->addMenu(tr("&Window"));
    tagged(window, tr("&Folders"), CommandTag::FoldersTab, QKeySequence(Qt::CTRL | Qt::Key_1));
    tagged(window, tr("&Schedule"), CommandTag::ScheduleTab, QKeySequence(Qt::CTRL | Qt::Key_2));
    tagged(window, tr("&Options"), CommandTag::OptionsTab, QKeySequence(Qt::CTRL | Qt::Key_3));

    QMenu *help = bar->addMenu(tr("&Help"));
    m_help = help->addAction(tr("Tidewick &Help"));
    m_help->setShortcut(QKeySequence::HelpContents);
    help->addSeparator();
    tagged(help, tr("Tidewick &Home Page"), CommandTag::HomePage);
    tagged(help, tr("Send Us &E-mail"), CommandTag::SupportMail);
    help->addSeparator();
    m_checkForUpdate = help->addAction(tr("Check for &Update..."));
    // Untagged, so validate() never enables it; it stays disabled until other code turns it on.
    m_checkForUpdate->setEnabled(false);
    m_about = help->addAction(tr("&About Tidewick"));
    m_about->setMenuRole(QAction::AboutRole);

    // Each menu revalidates just before it shows, so items reflect the state at the moment of
    // opening.
    for (QMenu *menu : {file, folder, rule, check, window, help})
        connect(menu, &QMenu::aboutToShow, this, &MainWindowMenus::validate);
}

QAction *MainWindowMenus::tagged(QMenu *menu, const QString &title, CommandTag tag,
                                 const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(title);
    action->setData(QVariant::fromValue(tag));
    // With the default empty sequence the item gets no shortcut.
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [this, tag] { emit menuCommand(tag); });
    // A tag added twice would replace the first action in both hashes, leaving the earlier item
    // unvalidated.
    m_tagged.insert(tag, action);
    // The untouched title is kept so that validate() can hand it to the validator fresh each time.
    m_titles.insert(tag, title);
    return action;
}

void MainWindowMenus::validate()
{
    for (auto it = m_tagged.cbegin(); it != m_tagged.cend(); ++it) {
        // Starting from the stored title means a title the validator changed earlier (a delete
        // item naming its target) reverts whenever the validator leaves it alone.
        QString title = m_titles.value(it.key());
        // A per-tag validator takes precedence and cannot retitle, so such items always read their
        // original title. Without any validator, an item is disabled.
        if (const auto own = m_validatorsByTag.constFind(it.key()); own != m_validatorsByTag.cend())
            it.value()->setEnabled((*own)(it.key()));
        else
            it.value()->setEnabled(m_validator ? m_validator(it.key(), &title) : false);
        it.value()->setText(title);
    }
}
