#include "Kong.h"

Kong::Kong(QObject *parent)
    : QObject(parent)
{ }

void Kong::awakeFromNib()
{
    // The observer of "WarningsChanged" is installed here once the settings controls exist.
}

void Kong::applicationDidFinishLaunching()
{
    // The launch sequence (loading the folder list, removing the crontab lines, the moved-
    // application check and the quiet update check) arrives with a later change.
}
