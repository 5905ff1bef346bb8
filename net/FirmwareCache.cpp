/*
 * Manages a folder of firmware files whose names have six "_" separated fields, the fifth being
 * the upper-case hex MD5 of the contents. Every read, write or delete by name first checks the
 * name against FirmwareVersion::isValidFileName, and lookups and listings skip symbolic links, so
 * other files in the folder are left alone. store() creates the folder and writes through
 * FileWrite::writeOwn. isVerified() hashes the stored file and compares the result with the digest
 * in the name.
 */
#include "FirmwareCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

// The trailing slash lets pathOf join folder and name by plain concatenation.
FirmwareCache::FirmwareCache(const QString &folder)
    : m_folder(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'))
{
}

QString FirmwareCache::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vesko/");
}

QStringList FirmwareCache::fields(const QString &name)
{
    if (!isValidName(name))
        return {};
    return name.split(QLatin1Char('_'));
}

QString FirmwareCache::expectedMd5(const QString &name)
{
    const QStringList f = fields(name);
    // Index 4 is the fifth field.
    return f.size() == 6 ? f.at(4) : QString();
}

float FirmwareCache::numericVersion(const QString &versionField)
{
    bool ok = false;
    // Skips the channel letter and reads at most four characters. Example: "V1.23" gives "1.23",
    // which is 1.23; unparsable text gives 0.
    const float v = versionField.mid(1, 4).toFloat(&ok);
    return ok ? v : 0.0f;
}

QString FirmwareCache::md5Hex(const QByteArray &data)
{
    // Upper-case hex, the same form that isVerified compares against the name.
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper());
}

bool FirmwareCache::ensureFolder() const
{
    return QDir().mkpath(m_folder);
}

QStringList FirmwareCache::binFilesDescending() const
{
    QDir dir(m_folder);
    return dir.entryList({QStringLiteral("*.bin")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                         QDir::Name | QDir::Reversed);
}

QStringList FirmwareCache::firmwareFilesDescending() const
{
    QDir dir(m_folder);
    QStringList out;
    const QStringList all = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name | QDir::Reversed);
    for (const QString &n : all)
        if (isValidName(n))
            out << n;
    return out;
}

bool FirmwareCache::contains(const QString &name) const
{
    if (!isValidName(name))
        return false;
    const QFileInfo fi(pathOf(name));
    // A link with a firmware name is not counted, even when it points to a regular file.
    return fi.isFile() && !fi.isSymLink();
}

bool FirmwareCache::isVerified(const QString &name) const
{
    if (!contains(name))
        return false;
    QFile f(pathOf(name));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash h(QCryptographicHash::Md5);
    // addData with a device reads the file in pieces rather than loading it whole.
    h.addData(&f);
    return QString::fromLatin1(h.result().toHex().toUpper()) == expectedMd5(name);
}

bool FirmwareCache::store(const QString &name, const QByteArray &data, FileWrite::Result *why) const
{
    if (!isValidName(name) || !ensureFolder())
        return false;
    const FileWrite::Result r = FileWrite::writeOwn(pathOf(name), data);
    if (why)
        *why = r;
    return r == FileWrite::Written;
}

bool FirmwareCache::remove(const QString &name) const
{
    if (!isValidName(name))
        return false;
    const QFileInfo fi(pathOf(name));
    // A dangling link has exists() false but isSymLink() true, so it can still be removed.
    if (!fi.exists() && !fi.isSymLink())
        return false;
    return QFile::remove(pathOf(name));
}

QStringList FirmwareCache::makeRow(const QString &name, const QString &downloaded, const QString &installed)
{
    // The name is split without validation, so a row has six leading fields only for a name of the
    // grammar.
    QStringList row = name.split(QLatin1Char('_'));
    row << name << downloaded << installed;
    return row;
}
