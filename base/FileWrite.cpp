#include "FileWrite.h"

#include <QSaveFile>
#include <cerrno>

namespace FileWrite {

QString noRoomText()
{
    return QStringLiteral("недостаточно места на диске");
}

bool isNoRoom(int err)
{
    return err == ENOSPC || err == EDQUOT || err == EFBIG;
}

Result failure(const QFileDevice &file)
{
    const int err = errno;
    // A partial write leaves the device's error unset: errno holds the cause.
    return isNoRoom(err) || file.error() == QFileDevice::ResourceError ? NoRoom : Failed;
}

Result openFailure(const QFileDevice &)
{
    return isNoRoom(errno) ? NoRoom : CannotCreate;
}

bool writeAll(QFileDevice &file, const char *data, qint64 size, Result *why)
{
    if (file.write(data, size) == size)
        return true;
    if (why)
        *why = failure(file);
    return false;
}

Result commit(QSaveFile &file)
{
    if (!file.flush()) {
        const Result r = failure(file);
        file.cancelWriting();
        return r;
    }
    if (!file.commit())
        return failure(file);
    return Written;
}

Result writeWhole(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return openFailure(file);
    Result why = Failed;
    if (!writeAll(file, data.constData(), data.size(), &why)) {
        file.cancelWriting();
        return why;
    }
    return commit(file);
}

} // namespace FileWrite
