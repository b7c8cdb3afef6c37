#pragma once

#include "PlistValue.h"

class Settings;

// The controller that a settings window's controls go through. It knows the values the
// controls go back to when the user asks for the initial values again; those need not be the
// registered defaults (a key may be left out, or given a value no code registers).
class SettingsController
{
public:
    explicit SettingsController(Settings &defaults);

    Settings &defaults() const { return m_defaults; }

    void setInitialValues(const PlistDictionary &values) { m_initialValues = values; }
    const PlistDictionary &initialValues() const { return m_initialValues; }

    // Stores each key of the initial values with its initial value; other keys are left alone.
    void revertToInitialValues();

private:
    Settings &m_defaults;
    PlistDictionary m_initialValues;
};
