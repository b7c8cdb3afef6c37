#include "Map.h"

#include "PlistValue.h"
#include "Settings.h"
#include "SettingsController.h"
#include "SettingsKeys.h"
#include "ValueTransformerRegistry.h"

#include <QAbstractItemView>
#include <QFileInfo>

#include <utility>

Settings *theDef = nullptr;

namespace {

// Starts set and is cleared by the first class initialization.
bool s_classNeedsInitialization = true;

} // namespace

Map::Map(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

Map::~Map()
{
    theDef = nullptr;
}

ValueTransformerRegistry &Map::valueTransformers()
{
    static ValueTransformerRegistry registry;
    return registry;
}

bool Map::initializeClass(Settings &defaults, SettingsController &controller, const QString &resourcesDir)
{
    if (!s_classNeedsInitialization)
        return false;
    s_classNeedsInitialization = false;

    theDef = &defaults;
    defaults.registerDefaults(SettingsKeys::registeredDefaults());
    migratePreviousSettings(defaults);
    controller.setInitialValues(controllerInitialValues());
    registerValueTransformers(defaults, resourcesDir);
    return true;
}

void Map::resetClassInitializationForTesting()
{
    s_classNeedsInitialization = true;
    theDef = nullptr;
    // The transformers read the settings they were made with, which a test is about to replace.
    valueTransformers() = ValueTransformerRegistry();
}

PlistDictionary Map::controllerInitialValues()
{
    PlistDictionary values = SettingsKeys::registeredDefaults();
    values.remove(SettingsKeys::DelayProgress);
    values.insert(SettingsKeys::Warnings, PlistValue::string(QString()));
    return values;
}

// The previous version kept its settings in another domain, with the standard schedules counted
// from 1 instead of 0 and the day of the month under "RunSecond". They are carried over once:
// when the program's own settings file exists, it has run before and the old domain is left alone.
void Map::migratePreviousSettings(Settings &defaults)
{
    using namespace SettingsKeys;
    if (QFileInfo::exists(defaults.path()))
        return;
    const std::optional<PlistDictionary> previous = defaults.persistentDomainForName(PreviousDomain);
    if (!previous)
        return;

    PlistDictionary carried;
    for (const QLatin1StringView key : {RunClient, ClientInterval, ShowProgress, ShowErrors, LogToFile,
                                        LogFileName, RunHour, RunMinute, RunSecond}) {
        if (const PlistValue *value = previous->find(key))
            carried.insert(key, *value);
    }

    const qint64 interval = Settings::integerFromValue(carried.value(ClientInterval));
    if (interval > 1)
        carried.insert(ClientInterval, PlistValue::integer(interval - 1));

    if (const PlistValue *second = carried.find(RunSecond)) {
        const PlistValue day = *second;
        carried.remove(RunSecond);
        carried.insert(RunDay, day);
    }

    defaults.setValuesForKeysWithDictionary(carried);
    // Nobody can be told at this point; a failed write leaves the changes unsaved, and the next
    // save of the settings tries again.
    defaults.synchronize();
}

// Last in the class initialization, so that every window finds them.
void Map::registerValueTransformers(Settings &defaults, const QString &resourcesDir)
{
    ::registerValueTransformers(valueTransformers(), defaults, resourcesDir);
}

QAbstractItemView *Map::list() const
{
    return m_list;
}

void Map::setList(QAbstractItemView *list)
{
    m_list = list;
}

void Map::awakeFromNib()
{
    // The folder table takes drops once the window exists: its own rows (to reorder them) and
    // folders from the file manager; the model says which of them it accepts.
    if (!m_list)
        return;
    m_list->setDragEnabled(true);
    m_list->setAcceptDrops(true);
    m_list->viewport()->setAcceptDrops(true);
    m_list->setDropIndicatorShown(true);
    m_list->setDragDropOverwriteMode(false);
    m_list->setDragDropMode(QAbstractItemView::DragDrop);
}
