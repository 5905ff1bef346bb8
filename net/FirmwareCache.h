#pragma once

#include "FileWrite.h"
#include "FirmwareVersion.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The local firmware folder (generic data location + "/Vesko/") and the fields of
// a firmware file name (the grammar is FirmwareVersion::isValidFileName).
// The folder also holds the dash's logs and perhaps files of the user: the
// cache never touches a file whose name does not match the grammar.
class FirmwareCache
{
public:
    explicit FirmwareCache(const QString &folder = defaultFolder());

    // Generic data location + "/Vesko/".
    static QString defaultFolder();
    QString folder() const { return m_folder; }
    QString pathOf(const QString &name) const { return m_folder + name; }

    static bool isValidName(const QString &name) { return FirmwareVersion::isValidFileName(name); }
    // The six "_" fields of a valid name, else empty.
    static QStringList fields(const QString &name);
    // Field 4 of a valid name, else empty.
    static QString expectedMd5(const QString &name);
    // The float of up to four characters of the version after the channel letter.
    static float numericVersion(const QString &versionField);
    static QString md5Hex(const QByteArray &data);

    // Creates the folder when missing; false when it cannot.
    bool ensureFolder() const;
    // Regular "*.bin" files (hidden included, links excluded), by name descending.
    QStringList binFilesDescending() const;
    // Every regular file of the grammar, by name descending.
    QStringList firmwareFilesDescending() const;
    bool contains(const QString &name) const;
    // True when the stored file's bytes match the digest in its name.
    bool isVerified(const QString &name) const;
    // Replaces the file atomically; false when it cannot be written, and `why` (when
    // given) says whether it did not fit.
    bool store(const QString &name, const QByteArray &data, FileWrite::Result *why = nullptr) const;
    // Deletes a file of the grammar; refuses (false) any other name.
    bool remove(const QString &name) const;

    // Catalogue row: six fields, the name, downloaded, installed.
    static QStringList makeRow(const QString &name, const QString &downloaded, const QString &installed);

private:
    QString m_folder;
};
