// Tidewick for a person whose desktop speaks Swedish: the locale picks the translation the build put
// into the bundle, and the window, its menus, an alert, the folder descriptions, the standard
// buttons and the help book come up in Swedish. Every text of the menus and of the resource files
// has its translation, so none is left in English.

#include "../uicore/EditorTestSupport.h"
#include "AppTestSupport.h"
#include "Bert.h"
#include "FolderEditor.h"
#include "FolderInfoWindow.h"
#include "FolderList.h"
#include "FoldersPage.h"
#include "HelpBook.h"
#include "Item.h"
#include "Keys.h"
#include "MainWindow.h"
#include "MainWindowMenus.h"
#include "Plist.h"
#include "Reservoir.h"
#include "ScriptedAlerts.h"
#include "Settings.h"
#include "Translations.h"
#include "ValueTransformerRegistry.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHash>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace AppTest;

namespace {

// Translations are loaded from the built bundle. Value transformers, plists and help pages are
// read from the source tree's resources.
const QString Bundled = u"" TIDEWICK_BUNDLE_DIR "/Contents/Resources/translations"_s;
const QString Resources = u"" TIDEWICK_SOURCE_DIR "/resources"_s;

// Sets the default locale and then installs the bundle's matching translation. It returns the
// language installed, which is empty for English or the C locale.
QString speak(QLocale::Language language, QLocale::Territory territory)
{
    QLocale::setDefault(QLocale(language, territory));
    return Translations::install(Bundled);
}

// Every command of the menu bar, by menu: "&Arkiv/&Spara".
QStringList menuTexts(const MainWindow &window)
{
    QStringList texts;
    for (QAction *menuAction : window.menuBar()->actions()) {
        const QMenu *menu = menuAction->menu();
        // Top-level actions without a submenu are skipped, and separators are left out so that
        // only commands are compared.
        if (!menu)
            continue;
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                texts << menuAction->text() + u'/' + action->text();
    }
    return texts;
}

// Only string entries of a top-level array are kept. An unreadable file or a non-array gives an
// empty list, which then fails the count check in resourceTexts.
QStringList plistStrings(const QString &path)
{
    QStringList strings;
    const Result<PlistValue> list = Plist::readFile(path);
    if (list && list->isArray())
        for (const PlistValue &entry : list->toArray())
            if (entry.isString())
                strings << entry.toString();
    return strings;
}

// True only if the file opened for writing and the write did not report an error. An existing file
// is overwritten.
bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

} // namespace

class TestSwedish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void windowTexts();
    void editingAFolder();
    void folderDescriptions_data();
    void folderDescriptions();
    void noMenuCommandStaysEnglish();
    void standardButtons();
    void resourceTexts_data();
    void resourceTexts();
    void helpBookLanguage_data();
    void helpBookLanguage();
    void swedishHelpBookMatchesTheEnglish();

private:
    void makeWindow();

    // These are rebuilt for every test in init() and dropped in cleanup(). The value members are
    // reset by assigning a fresh object.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<Reservoir> m_warnings;
    ScriptedAlerts m_alerts;
    std::unique_ptr<Bert> m_bert;
    ScriptedChooser m_chooser;
    RecordingWorkspace m_workspace;
    std::unique_ptr<ValueTransformerRegistry> m_transformers;
    std::unique_ptr<FolderList> m_folders;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<FolderEditor> m_editor;
};

void TestSwedish::initTestCase()
{
    // Clock times are shown in UTC, so the last check set at 14:05 UTC reads "kl. 14:05" in the
    // description.
    qputenv("TZ", "UTC");
    // Every test runs in Swedish. The suite fails here if the bundle has no Swedish translation.
    QCOMPARE(speak(QLocale::Swedish, QLocale::Sweden), u"sv"_s);
    QCOMPARE(Translations::language(), u"sv"_s);
}

void TestSwedish::cleanupTestCase()
{
    // Back to the C locale, for which install loads nothing and returns an empty string.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(Translations::install(Bundled), QString());
}

void TestSwedish::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_settings = std::make_unique<Settings>(Settings::pathForDomain(u"se.fenlow.tidewick"_s));
    m_warnings = std::make_unique<Reservoir>(*m_settings, WarningsName, WarningsKeys);
    m_alerts = ScriptedAlerts();
    m_bert = std::make_unique<Bert>(*m_settings, *m_warnings, &m_alerts);
    m_chooser = ScriptedChooser();
    m_workspace = RecordingWorkspace();
    m_transformers = std::make_unique<ValueTransformerRegistry>();
    registerValueTransformers(*m_transformers, *m_settings, Resources);
    m_folders = std::make_unique<FolderList>();
}

void TestSwedish::makeWindow()
{
    // The editor holds a reference to the window, so it goes first. This matters because
    // noMenuCommandStaysEnglish builds the window twice.
    m_editor.reset();
    m_window = std::make_unique<MainWindow>(*m_settings, *m_folders, *m_transformers);
    Duck::Services services;
    services.bert = m_bert.get();
    services.chooser = &m_chooser;
    services.workspace = &m_workspace;
    m_editor = std::make_unique<FolderEditor>(*m_window, services);
    // Tags the editor handles are validated by the editor. Every other command is enabled only
    // while the folder list is modified.
    m_window->setMenuValidator([this](CommandTag tag, QString *title) {
        return FolderEditor::handlesTag(tag) ? m_editor->validateMenuItem(tag, title) : m_folders->modified();
    });
    QObject::connect(m_window.get(), &MainWindow::menuCommand, m_editor.get(), &FolderEditor::command);
    m_window->resize(MainWindow::defaultSize());
    m_window->show();
    // The window must be exposed before the mouse clicks below can reach its buttons.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Objects are torn down in reverse order of dependence: editor before window, list and helpers
// before the settings they were built on, and the temporary home last.
void TestSwedish::cleanup()
{
    m_editor.reset();
    m_window.reset();
    m_folders.reset();
    m_transformers.reset();
    m_bert.reset();
    m_warnings.reset();
    m_settings.reset();
    m_home.reset();
}

void TestSwedish::windowTexts()
{
    makeWindow();
    QTabWidget *tabs = m_window->tabView();
    MainWindowMenus *menus = m_window->menus();
    // The menu bar titles are joined with spaces so one comparison covers all of them.
    const QStringList bar = [&] {
        QStringList titles;
        for (QAction *action : m_window->menuBar()->actions())
            titles << action->text();
        return titles;
    }();
    // Each row names where its text is found, so a failure says which text stayed wrong.
    const struct
    {
        const char *where;
        QString shown;
        QString swedish;
    } expected[] = {
        {"menu bar", bar.join(u' '), u"&Arkiv &Mapp &Regel &Kontroll &Fönster &Hjälp"_s},
        {"File menu", menus->actionForTag(CommandTag::AddFolder)->text(), u"&Lägg till mapp…"_s},
        {"Check menu", menus->actionForTag(CommandTag::CheckNow)->text(), u"Kontrollera &nu"_s},
        {"Window menu", menus->actionForTag(CommandTag::OptionsTab)->text(), u"&Alternativ"_s},
        {"first tab", tabs->tabText(0), u"Mappar"_s},
        {"second tab", tabs->tabText(1), u"Schema"_s},
        {"window check box", m_window->enableBox()->text(), u"Aktivera"_s},
        {"button", m_window->foldersPage()->button(CommandTag::AddFolder)->accessibleName(),
         u"Lägg till mapp"_s},
    };
    for (const auto &row : expected)
        QVERIFY2(row.shown == row.swedish,
                 qPrintable(u"%1: “%2”"_s.arg(QLatin1String(row.where), row.shown)));
}

void TestSwedish::editingAFolder()
{
    makeWindow();
    FoldersPage *page = m_window->foldersPage();
    const QString downloads = m_home->makeFolder(u"Hämtat"_s);
    const QString target = m_home->makeFolder(u"Gammalt"_s);
    // The chooser's answer is queued before the click, and Add Folder takes it as the folder to
    // add.
    m_chooser.answers.append(downloads);
    QTest::mouseClick(page->button(CommandTag::AddFolder), Qt::LeftButton);
    QCOMPARE(m_folders->folderList().size(), 1);

    // The description in words, from the folder's rules and settings.
    QVERIFY2(page->descriptionText().startsWith(
                 u"Objekt i mappen Hämtat tas bort om de inte har ändrats på 13 veckor.\n\n"_s),
             qPrintable(page->descriptionText()));
    QVERIFY2(page->descriptionText().contains(u"Mappen är ny; Tidewick har ännu inte kontrollerat"_s),
             qPrintable(page->descriptionText()));
    QTest::mouseClick(page->button(CommandTag::FolderInfo), Qt::LeftButton);
    FolderInfoWindow &info = m_editor->infoWindow();
    QCOMPARE(info.actionBox()->itemText(0), u"Flytta dem till papperskorgen"_s);
    // A destination is queued before the third action is picked, and the moved-to text then names
    // Gammalt.
    m_chooser.answers.append(target);
    info.actionBox()->setCurrentIndex(2);
    QCOMPARE(page->movedToText(), u"Flyttas till Gammalt"_s);
    info.close();

    // The alert before a folder leaves the list, with its buttons.
    m_alerts.answerNext({0, true});
    QTest::mouseClick(page->button(CommandTag::DeleteFolder), Qt::LeftButton);
    QCOMPARE(m_alerts.shown().size(), 1);
    const AlertRequest &alert = m_alerts.shown().first();
    QCOMPARE(alert.message, u"Vill du ta bort mappen ”Hämtat” från listan?"_s);
    QVERIFY2(alert.info.startsWith(u"Obs! Detta påverkar bara Tidewicks mapplista"_s),
             qPrintable(alert.info));
    // In this alert the cancel slot carries the removing title. The plain cancel title is Avbryt.
    QCOMPARE(alert.cancel.value_or(QString()), u"Ta bort"_s);
    QCOMPARE(Bert::AlertCancelButtonTitle(), u"Avbryt"_s);
}

// The descriptions in words, as the rules and the last check make them.
void TestSwedish::folderDescriptions_data()
{
    // "all" sets TheTestAllKey and picks "och" or "eller" between the rules. "nameRuleOn" enables
    // the name rule. "checked" gives the folder items, a count taken out and a last-check time.
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("nameRuleOn");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("description");
    const QString unchecked = u"Mappen är ny; Tidewick har ännu inte kontrollerat dess innehåll."_s;
    QTest::newRow("all")
        << true << true << false
        << u"Objekt i mappen Hämtat tas bort om de inte har ändrats på 2 veckor och deras namn inte "
           "slutar med '.iso'.\n\n"_s +
               unchecked;
    QTest::newRow("any")
        << false << true << false
        << u"Objekt i mappen Hämtat tas bort om de inte har ändrats på 2 veckor eller om deras "
           "namn inte slutar med '.iso'.\n\n"_s +
               unchecked;
    // With the name rule off, only the age rule is described. The total 15 is the 12 items left
    // plus the 3 taken out.
    QTest::newRow("one rule on, checked")
        << true << false << true
        << u"Objekt i mappen Hämtat tas bort om de inte har ändrats på 2 veckor.\n\nMappen kontrollerades "
           "senast tisdag den 3 april 2007 kl. 14:05, och då tog Tidewick bort 3 av 15 objekt."_s;
}

void TestSwedish::folderDescriptions()
{
    QFETCH(bool, all);
    QFETCH(bool, nameRuleOn);
    QFETCH(bool, checked);
    QFETCH(QString, description);
    TemporaryHome home;
    auto folder = Folder::withPath(home.makeFolder(u"Hämtat"_s), home.path());
    auto age = Rule::withType(Rule::AgeRule);
    age->data().insert(TheTimeValueKey, PlistValue::real(2));
    age->data().insert(TheTimeUnitKey, PlistValue::integer(Rule::Weeks));
    auto name = Rule::withType(Rule::NameRule);
    name->data().insert(ThePartKey, PlistValue::integer(3));
    name->data().insert(TheInvertKey, PlistValue::integer(1));
    name->data().insert(TheNameKey, PlistValue::string(u".iso"_s));
    name->data().insert(TheEnabledKey, PlistValue::boolean(nameRuleOn));
    folder->rules() = {age, name};
    folder->data().insert(TheTestAllKey, PlistValue::integer(all ? 1 : 0));
    if (checked) {
        // The fill constructor makes 12 entries that all share one Item. Only the count matters
        // here.
        folder->setItems(Folder::Items(12, std::make_shared<Item>()));
        folder->data().insert(TheLastOutCountKey, PlistValue::integer(3));
        folder->setDate(QDateTime(QDate(2007, 4, 3), QTime(14, 5), Qt::UTC), TheLastTouchedKey);
    }
    // update() rebuilds the description text. updateItemCount() refreshes the count, and an
    // unchecked folder has none, so it shows "0 objekt".
    folder->update();
    QCOMPARE(folder->info(), description);
    folder->updateItemCount();
    QCOMPARE(folder->show().value(TheCountKey).toString(), checked ? u"12 objekt"_s : u"0 objekt"_s);
}

// The same window in English and in Swedish: every menu command reads differently, so none was
// left without its translation. Titles that are the same in both languages are named here.
void TestSwedish::noMenuCommandStaysEnglish()
{
    // Listed here are commands whose title is the same in both languages, as "menu/command".
    const QStringList same{u"&Hjälp/OK"_s};
    QCOMPARE(speak(QLocale::English, QLocale::UnitedStates), QString());
    makeWindow();
    const QStringList english = menuTexts(*m_window);
    QCOMPARE(speak(QLocale::Swedish, QLocale::Sweden), u"sv"_s);
    // A second window is built in Swedish. The lists are compared entry by entry, which relies on
    // both windows building their menus in the same order.
    makeWindow();
    const QStringList swedish = menuTexts(*m_window);
    QCOMPARE(swedish.size(), english.size());
    // This guards against a near-empty menu bar passing the comparison trivially.
    QVERIFY(english.size() > 20);
    for (qsizetype i = 0; i < english.size(); ++i)
        QVERIFY2(swedish.at(i) != english.at(i) || same.contains(swedish.at(i)), qPrintable(english.at(i)));

    // Alt and a letter reach one command only, in the menu bar and in each menu.
    const auto mnemonic = [](const QString &text) {
        // The key is the character after the first '&', lowercased. There is none when there is no
        // '&' or it is the last character.
        const qsizetype at = text.indexOf(u'&');
        return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
    };
    QHash<QString, QString> taken;
    for (QAction *menuAction : m_window->menuBar()->actions()) {
        // Bar titles get an empty menu part ("/&Arkiv" gives "/a"), so they are checked against
        // each other. Each command is keyed under its menu ("&Arkiv/&Spara" gives "&Arkiv/s").
        QList<QString> texts{u"/"_s + menuAction->text()};
        if (menuAction->menu())
            for (QAction *action : menuAction->menu()->actions())
                texts << menuAction->text() + u'/' + action->text();
        for (const QString &path : texts) {
            const QString menu = path.section(u'/', 0, 0);
            const QChar key = mnemonic(path.section(u'/', 1));
            // Separators and titles without '&' have no key and are skipped.
            if (key.isNull())
                continue;
            const QString where = menu + u'/' + key;
            // On a clash, the message names both commands that share the key.
            QVERIFY2(!taken.contains(where), qPrintable(taken.value(where) + u" and "_s + path));
            taken.insert(where, path);
        }
    }
}

// Qt's own texts come in the same language: the standard buttons, and with Qt's translations
// installed (qt6-translations-l10n) the rest of Qt's dialogs.
void TestSwedish::standardButtons()
{
    // These button texts come from Qt, not from Tidewick's files, so they show whether Qt's own
    // texts follow the installed language.
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Close);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), u"Avbryt"_s);
    QCOMPARE(box.button(QDialogButtonBox::Close)->text(), u"Stäng"_s);
    QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), u"OK"_s);
    QMessageBox question(QMessageBox::Question, u"?"_s, u"?"_s, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(question.button(QMessageBox::Yes)->text(), u"&Ja"_s);
    QCOMPARE(question.button(QMessageBox::No)->text(), u"&Nej"_s);
    const QString qt = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Qt's translation may be installed under either file name. Without one of them, only the
    // standard buttons above are checked.
    if (!QFileInfo::exists(qt + u"/qtbase_sv.qm"_s) && !QFileInfo::exists(qt + u"/qt_sv.qm"_s))
        QSKIP("Qt's Swedish translation is not installed (qt6-translations-l10n)");
    QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), u"&Öppna"_s);
}

// The schedule names and the notifications are read from files in English and translated when
// shown: each of them needs its translation.
void TestSwedish::resourceTexts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("context");
    QTest::addColumn<int>("count");
    // The count catches a changed or unreadable file. The context must be the one the code uses
    // when it translates these texts for display.
    QTest::newRow("schedule names") << u"check.plist"_s << u"check"_s << 16;
    QTest::newRow("notifications") << u"growl.plist"_s << u"Wolf"_s << 10;
}

void TestSwedish::resourceTexts()
{
    QFETCH(QString, file);
    QFETCH(QString, context);
    QFETCH(int, count);
    const QStringList texts = plistStrings(Resources + u'/' + file);
    QCOMPARE(texts.size(), count);
    for (const QString &text : texts) {
        // translate() returns the source text unchanged when no translation exists, so a differing
        // result proves one is there.
        const QString translated =
            QCoreApplication::translate(context.toUtf8().constData(), text.toUtf8().constData());
        QVERIFY2(translated != text, qPrintable(text));
    }
}

void TestSwedish::helpBookLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QString>("page");
    // The cases are: a page the Swedish book has, a page it lacks (falls back to the English one),
    // an empty anchor (contents), an anchor with no page (contents), no language (English), and a
    // language with no folder (English).
    QTest::newRow("translated page") << u"sv"_s << u"a"_s << u"sv/a.html"_s;
    QTest::newRow("page the translation lacks") << u"sv"_s << u"b"_s << u"b.html"_s;
    QTest::newRow("contents") << u"sv"_s << QString() << u"sv/index.html"_s;
    QTest::newRow("anchor without a page") << u"sv"_s << u"503"_s << u"sv/index.html"_s;
    QTest::newRow("English") << QString() << u"a"_s << u"a.html"_s;
    QTest::newRow("language without a book") << u"de"_s << u"a"_s << u"a.html"_s;
}

void TestSwedish::helpBookLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, anchor);
    QFETCH(QString, page);
    QTemporaryDir dir;
    // English pages sit at the top. The sv folder has only the index and page a.
    QVERIFY(QDir(dir.path()).mkdir(u"sv"_s));
    for (const QString &file :
         {u"index.html"_s, u"a.html"_s, u"b.html"_s, u"sv/index.html"_s, u"sv/a.html"_s})
        QVERIFY(writeText(dir.filePath(file), u"<title>%1</title>"_s.arg(file)));

    const HelpBook book(dir.path(), language);
    QCOMPARE(book.urlForAnchor(anchor).toLocalFile(), dir.filePath(page));
    // The contents list every page, each from the translation where it has one.
    QStringList paths;
    for (const HelpBook::Page &p : book.pages())
        paths << book.pathOf(p.file).mid(dir.path().size() + 1);
    const QStringList expected = language == u"sv"_s
                                     ? QStringList{u"sv/index.html"_s, u"sv/a.html"_s, u"b.html"_s}
                                     : QStringList{u"index.html"_s, u"a.html"_s, u"b.html"_s};
    QCOMPARE(paths, expected);
}

// The Swedish book has every page of the English one, with the same anchors and pictures, and its
// links lead to pages that exist.
void TestSwedish::swedishHelpBookMatchesTheEnglish()
{
    const QDir english(Resources + u"/help"_s);
    const QDir swedish(english.filePath(u"sv"_s));
    // Pictures may be referenced with a leading "../", since Swedish pages are one level deeper.
    // Only the images/ part is captured so both books compare equal.
    static const QRegularExpression anchor(u"(?:id|name)=\"([^\"]+)\""_s);
    static const QRegularExpression picture(u"src=\"(?:\\.\\./)?(images/[^\"]+)\""_s);
    // Only relative .html targets are captured. Hrefs containing ':' or starting with '#' do not
    // match, and a fragment after a page name is left out of the capture.
    static const QRegularExpression link(u"href=\"([^\"#:]+\\.html)"_s);
    const auto all = [](const QRegularExpression &pattern, const QString &text) {
        QStringList found;
        for (auto it = pattern.globalMatch(text); it.hasNext();)
            found << it.next().captured(1);
        return found;
    };
    const auto read = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // read() returns an empty string for a missing file, so a Swedish page that is absent fails
    // here.
    for (const QString &file : english.entryList({u"*.html"_s}, QDir::Files)) {
        const QString en = read(english.filePath(file));
        const QString sv = read(swedish.filePath(file));
        QVERIFY2(!sv.isEmpty(), qPrintable(u"no Swedish page %1"_s.arg(file)));
        // Anchors and pictures must match in number and in order of appearance.
        QCOMPARE(all(anchor, sv), all(anchor, en));
        QCOMPARE(all(picture, sv), all(picture, en));
        // Links in a Swedish page are resolved against the sv folder.
        for (const QString &target : all(link, sv))
            QVERIFY2(QFileInfo::exists(swedish.filePath(target)), qPrintable(file + u" → "_s + target));
        QVERIFY2(sv.contains(u"<html lang=\"sv\""_s), qPrintable(file));
    }
}

QTEST_MAIN(TestSwedish)
#include "tst_swedish.moc"
