#pragma once

#include <QString>
#include <QVariantMap>

// A file handed to the program (its command line, or a second start of it), as the
// main window's prompt reads it: device, file type, import flag, path and name by
// the file's suffix; a ".vlog" is described by the log store.
namespace IncomingFile {

QVariantMap describe(const QString &path);

} // namespace IncomingFile
