#pragma once

#include "PlistValue.h"

#include <QLatin1StringView>
#include <QStringList>

// The keys of the program's settings, their registered defaults and the warnings a user can switch
// off. Map's class initialization registers the defaults; everything else reads and writes the
// settings by these names.
namespace SettingsKeys {

inline constexpr QLatin1StringView RunClient{"RunClient"};   // checking is enabled
inline constexpr QLatin1StringView OwnCron{"OwnCron"};       // use CustomCron, not a standard schedule
inline constexpr QLatin1StringView CustomCron{"CustomCron"}; // the user's own five-field cron schedule
inline constexpr QLatin1StringView ClientInterval{"ClientInterval"}; // index of the standard schedule, 0-15
inline constexpr QLatin1StringView ShowProgress{"ShowProgress"};     // the checking client shows its progress
inline constexpr QLatin1StringView ShowErrors{"ShowErrors"};         // carried over, read by no code here
inline constexpr QLatin1StringView DelayProgress{"DelayProgress"};   // registered only
inline constexpr QLatin1StringView LogToFile{"LogToFile"};           // the client writes to LogFileName
inline constexpr QLatin1StringView LogFileName{"LogFileName"};       // kept with a leading "~"
inline constexpr QLatin1StringView LogApp{"LogApp"};                 // application that opens the log
inline constexpr QLatin1StringView LogLimit{"LogLimit"};             // registered only
inline constexpr QLatin1StringView GrowlMsg{"GrowlMsg"};             // notify when the crontab changes
inline constexpr QLatin1StringView RunDay{"RunDay"};                 // phase of the standard schedules
inline constexpr QLatin1StringView RunHour{"RunHour"};
inline constexpr QLatin1StringView RunMinute{"RunMinute"};
inline constexpr QLatin1StringView AutoMobile{"AutoMobile"}; // check for a newer version at launch

// Used but not registered.
inline constexpr QLatin1StringView Home{"Home"};           // bundle path at the last quit
inline constexpr QLatin1StringView Warnings{"Warnings"};   // the switched-off warnings
inline constexpr QLatin1StringView RunSecond{"RunSecond"}; // the previous version's name of RunDay
// The address of the update information when it is not the file beside the home page (a mirror).
inline constexpr QLatin1StringView UpdateURL{"UpdateURL"};

// The defaults of the registered keys above, in the order they are registered.
PlistDictionary registeredDefaults();

// The keys of the warnings the user can switch off ("Do not show this message again"), in the
// order the settings window counts them; the switched-off ones are stored under Warnings.
QStringList warningKeys();

} // namespace SettingsKeys
