/*
 * Supplies the default class chain: the object's own name, then NSObject.
 */
#include "Archivable.h"

QStringList Archivable::classHierarchy() const
{
    return {className(), QStringLiteral("NSObject")};
}
