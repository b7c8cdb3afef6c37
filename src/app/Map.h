#pragma once

#include "FolderList.h"

#include <QApplication>
#include <QLatin1StringView>
#include <QPointer>

class PlistDictionary;
class QAbstractItemView;
class Settings;
class SettingsController;
class ValueTransformerRegistry;

// The settings shared by the whole run; set by Map's class initialization and cleared when the
// application object goes. Code receives the settings it needs where it can instead of
// reaching for this.
extern Settings *theDef;

// The application object. Its class initialization prepares the settings before the main window
// exists; the instance holds the folder list and its snapshot.
class Map : public QApplication
{
    Q_OBJECT

public:
    // The program's own settings domain (its file is Settings::pathForDomain(DefaultsDomain)) and
    // the domain the previous version kept its settings in.
    static constexpr QLatin1StringView DefaultsDomain{"se.fenlow.tidewick"};
    static constexpr QLatin1StringView PreviousDomain{"com.fenlow.Tidewick"};

    Map(int &argc, char **argv);
    ~Map() override;

    // Runs once per process, before the main window is built: registers the settings defaults,
    // carries the previous version's settings over (once, while the program has no settings
    // file of its own), gives the controller its initial values and registers the value
    // transformers (the schedule names come from resourcesDir/check.plist, the bundle's
    // resources). Answers false, doing nothing, when it has run before.
    static bool initializeClass(Settings &defaults, SettingsController &controller,
                                const QString &resourcesDir);
    // The named value transformers, registered by the class initialization for the whole run.
    static ValueTransformerRegistry &valueTransformers();
    // Lets tests run the class initialization again in the same process.
    static void resetClassInitializationForTesting();

    // The values the settings controls go back to: the registered defaults
    // (SettingsKeys::registeredDefaults()) without "DelayProgress", plus an empty "Warnings".
    static PlistDictionary controllerInitialValues();

    // Called once the main window is built.
    void awakeFromNib();

    // The watched folders (the live list and its snapshot), observed by the folder table.
    FolderList &folderList() { return m_folderList; }
    const FolderList &folderList() const { return m_folderList; }

    QAbstractItemView *list() const;
    void setList(QAbstractItemView *list);

private:
    static void migratePreviousSettings(Settings &defaults);
    static void registerValueTransformers(Settings &defaults, const QString &resourcesDir);

    // The folder table of the main window.
    QPointer<QAbstractItemView> m_list;
    FolderList m_folderList;
};
