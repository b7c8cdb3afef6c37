/*
 * Puts chosen settings back to their initial values through the settings store.
 */
#include "SettingsController.h"

#include "Settings.h"

SettingsController::SettingsController(Settings &defaults)
    : m_defaults(defaults)
{ }

void SettingsController::revertToInitialValues()
{
    // Each entry goes through setValue(), so a null initial value removes its stored key.
    m_defaults.setValuesForKeysWithDictionary(m_initialValues);
}
