#pragma once

// Turning what a page hands in (a "file:" URL in text form or a plain path) into a
// local file path, and checking a bare file name before it becomes part of a path.

#include <QString>
#include <QUrl>

namespace LocalPath {

// "file:///C:/logs/run.vlog" -> "C:/logs/run.vlog" on Windows, "file:///home/a/b%20c.vlog"
// -> "/home/a/b c.vlog" elsewhere (every escape decoded); "file://host/share/x" keeps
// its "//host". Anything that is not a file URL is returned unchanged.
inline QString fromUrlOrPath(const QString &text)
{
    if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(text);
        if (url.isValid() && url.isLocalFile())
            return url.toLocalFile();
    }
    return text;
}

// A name that may stand as the last part of a path: not empty, not "." or "..", no
// path separator, drive colon or control character, and none of the device names
// that Windows reserves in every folder (CON, PRN, AUX, NUL, COM0-9, LPT0-9, with
// or without an extension).
inline bool isSafeFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    static const char *const devices[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char *d : devices) {
        if (stem == QLatin1String(d))
            return false;
    }
    if (stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))
        && stem.at(3).isDigit())
        return false;
    return true;
}

} // namespace LocalPath
