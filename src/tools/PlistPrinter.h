#pragma once

#include "PlistValue.h"

#include <QString>
#include <QStringView>

#include <functional>

// Readable text for property lists and keyed archives, with every value's type shown. Used by
// tidewick-db for people who want to look inside their files.
//
// The text goes to a sink in pieces as it is made, so a long printout starts at once and is
// never held whole. A binary file may refer to one container from many places, and a few hundred
// bytes can so stand for more paths than could ever be printed: a container met again is shown
// once and referred to afterwards.
namespace PlistPrinter {

using Sink = std::function<void(QStringView text)>;

// One value per line, nested values indented; dictionaries keep their key order. A non-empty
// container that is held in several places is marked "<shared #n>" where it is shown and
// printed as "<shared #n, shown above>" where it is met again.
void print(const PlistValue &value, const Sink &sink);

// True when the value has the top-level layout of a keyed archive.
bool isKeyedArchive(const PlistValue &value);

// The object graph of a keyed archive, starting at "$top": references are followed and each
// object is shown with its class name. An object that several references lead to is marked
// "<object n>" and shown once ("<object n, shown above>" afterwards); one reached again while it
// is being shown is a reference cycle, which damaged files have. References are followed as deep
// as a property list may nest (BinaryPlist::MaxDepth), which conversion allows too; an object
// deeper down is named, not shown.
void printKeyedArchive(const PlistValue &archive, const Sink &sink);

} // namespace PlistPrinter
