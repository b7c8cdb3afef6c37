#include "SettingsKeys.h"

namespace SettingsKeys {

PlistDictionary registeredDefaults()
{
    // Several switches are stored as the texts "YES" and "NO", as the previous version kept them;
    // the settings read either form as a switch.
    const auto yes = PlistValue::string(QStringLiteral("YES"));
    const auto no = PlistValue::string(QStringLiteral("NO"));
    return {
        {RunClient, PlistValue::boolean(true)},
        {OwnCron, PlistValue::boolean(false)},
        {CustomCron, PlistValue::string(QString())},
        {ClientInterval, PlistValue::integer(5)},
        {ShowProgress, yes},
        {ShowErrors, yes},
        {DelayProgress, yes},
        {LogToFile, no},
        {LogFileName, PlistValue::string(QStringLiteral("~/Library/Logs/Tidewick.log"))},
        {LogApp, PlistValue::string(QStringLiteral("TextEdit"))},
        {LogLimit, PlistValue::string(QStringLiteral("7"))},
        {GrowlMsg, PlistValue::boolean(true)},
        {RunDay, PlistValue::string(QStringLiteral("15"))},
        {RunHour, PlistValue::string(QStringLiteral("17"))},
        {RunMinute, PlistValue::string(QStringLiteral("23"))},
        {AutoMobile, PlistValue::boolean(false)},
    };
}

QStringList warningKeys()
{
    return {QStringLiteral("cave"), QStringLiteral("cron"), QStringLiteral("guld"),
            QStringLiteral("home"), QStringLiteral("kill"), QStringLiteral("null")};
}

} // namespace SettingsKeys
