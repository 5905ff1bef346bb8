#pragma once

#include "FileWrite.h"

#include <QByteArray>
#include <QString>

class SettingsStore;

// The reference lap the program keeps: the one last received from the dash, sent to
// it or imported, as the record's bytes (uncompressed). It lives in a file of its
// own beside the settings store ("refLapData.bin"): a lap may hold 3 MB, and kept
// inside the store it would be parsed at every start and written again with every
// change of any setting. The file is read the first time the lap is asked for and
// replaced whole on every change (the old file stays until the new one is
// complete). Only a regular file is written there: a link, FIFO or device at that
// name is replaced by the new file, never written through, and a folder there is
// refused with a message. A file that does not hold a whole lap (cut short,
// garbage) counts as no lap. A lap that an earlier version kept in the store under
// "refLapData" is moved into the file when the store is opened; the key goes
// whenever the file is written or removed, so an older lap left in the store by a
// failed move never comes back over a newer one.
class RefLapStore
{
public:
    static constexpr const char *OldStoreKey = "refLapData";
    static constexpr const char *FileName = "refLapData.bin";

    // The file beside `store`'s own file.
    explicit RefLapStore(SettingsStore &store);
    RefLapStore(SettingsStore &store, const QString &filePath);

    QString filePath() const { return m_path; }

    // The kept record; empty when there is none (or the file cannot be read, or does
    // not hold a whole lap).
    QByteArray value() const;
    bool contains() const { return !value().isEmpty(); }
    // Replaces the kept lap. False when the file could not be written: the lap kept
    // before stays, on disk and here.
    bool setValue(const QByteArray &record);
    // Forgets the kept lap. False when the file could not be removed.
    bool remove();

    // What the user is told when the lap could not be kept.
    static QString saveFailedText() { return QStringLiteral("Не удалось сохранить лучший круг на компьютере"); }
    // The same for the last change that failed, saying when the disk was full.
    QString failedText() const;

private:
    void migrate();
    void dropOldKey();

    SettingsStore &m_store;
    QString m_path;
    mutable bool m_loaded = false;
    mutable QByteArray m_bytes;
    FileWrite::Result m_lastFailure = FileWrite::Written;
};
