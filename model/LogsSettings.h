/*
 * Declares an uncreatable QML object whose twelve properties mirror the logging fields. All of
 * them share the single dataChanged notifier, so any change, or a whole load, re-evaluates
 * bindings on every property. Writes from QML go through the setters, which emit only when the
 * value differs. loadFromStruct bypasses them and emits once.
 */
#pragma once

// The dash's logging configuration: bytes 496..519 of the common settings record.

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

// The field widths here must match the byte widths used at each record offset: 8-bit at 496..505,
// 16-bit at 506..511 and 32-bit at 512..519.
class LogsSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(quint8 config READ config WRITE setConfig NOTIFY dataChanged)
    Q_PROPERTY(quint8 rateHz READ rateHz WRITE setRateHz NOTIFY dataChanged)
    Q_PROPERTY(quint8 maxFilesCount READ maxFilesCount WRITE setMaxFilesCount NOTIFY dataChanged)
    Q_PROPERTY(quint8 logFileSizeMB READ logFileSizeMB WRITE setLogFileSizeMB NOTIFY dataChanged)
    Q_PROPERTY(quint8 logPauseDelay READ logPauseDelay WRITE setLogPauseDelay NOTIFY dataChanged)
    Q_PROPERTY(quint8 logTrigger1SourceId READ logTrigger1SourceId WRITE setLogTrigger1SourceId NOTIFY dataChanged)
    Q_PROPERTY(quint8 logTrigger2SourceId READ logTrigger2SourceId WRITE setLogTrigger2SourceId NOTIFY dataChanged)
    Q_PROPERTY(quint16 modules READ modules WRITE setModules NOTIFY dataChanged)
    Q_PROPERTY(quint16 trigger1Value READ trigger1Value WRITE setTrigger1Value NOTIFY dataChanged)
    Q_PROPERTY(quint16 trigger2Value READ trigger2Value WRITE setTrigger2Value NOTIFY dataChanged)
    Q_PROPERTY(quint32 stdSensors READ stdSensors WRITE setStdSensors NOTIFY dataChanged)
    Q_PROPERTY(quint32 customSensors READ customSensors WRITE setCustomSensors NOTIFY dataChanged)

public:
    // The members keep their zero defaults until the first loadFromStruct.
    explicit LogsSettings(QObject *parent = nullptr);

    // `commonRecord` points at the start of the 980-byte common settings record.
    void loadFromStruct(const char *commonRecord);
    // Leaves every byte outside the listed offsets, including 501..503, as the caller's buffer
    // held it, so the buffer should already contain the rest of the record.
    void saveToStruct(char *commonRecord) const;

    quint8 config() const { return m_config; }
    quint8 rateHz() const { return m_rateHz; }
    quint8 maxFilesCount() const { return m_maxFilesCount; }
    quint8 logFileSizeMB() const { return m_logFileSizeMB; }
    quint8 logPauseDelay() const { return m_logPauseDelay; }
    quint8 logTrigger1SourceId() const { return m_logTrigger1SourceId; }
    quint8 logTrigger2SourceId() const { return m_logTrigger2SourceId; }
    quint16 modules() const { return m_modules; }
    quint16 trigger1Value() const { return m_trigger1Value; }
    quint16 trigger2Value() const { return m_trigger2Value; }
    quint32 stdSensors() const { return m_stdSensors; }
    quint32 customSensors() const { return m_customSensors; }

    // Writing the value a member already holds is a no-op, so a two-way QML binding that writes
    // back what it read does not re-trigger dataChanged.
    void setConfig(quint8 v) { assign(m_config, v); }
    void setRateHz(quint8 v) { assign(m_rateHz, v); }
    void setMaxFilesCount(quint8 v) { assign(m_maxFilesCount, v); }
    void setLogFileSizeMB(quint8 v) { assign(m_logFileSizeMB, v); }
    void setLogPauseDelay(quint8 v) { assign(m_logPauseDelay, v); }
    void setLogTrigger1SourceId(quint8 v) { assign(m_logTrigger1SourceId, v); }
    void setLogTrigger2SourceId(quint8 v) { assign(m_logTrigger2SourceId, v); }
    void setModules(quint16 v) { assign(m_modules, v); }
    void setTrigger1Value(quint16 v) { assign(m_trigger1Value, v); }
    void setTrigger2Value(quint16 v) { assign(m_trigger2Value, v); }
    void setStdSensors(quint32 v) { assign(m_stdSensors, v); }
    void setCustomSensors(quint32 v) { assign(m_customSensors, v); }

signals:
    // The one notifier for all twelve properties and for a whole load.
    void dataChanged();

private:
    // Compares before storing, so only a real change emits.
    template <typename T> void assign(T &member, T value)
    {
        if (member == value)
            return;
        member = value;
        emit dataChanged();
    }

    // Saving before any load writes these zeros into the record.
    quint8 m_config = 0;
    quint8 m_rateHz = 0;
    quint8 m_maxFilesCount = 0;
    quint8 m_logFileSizeMB = 0;
    quint8 m_logPauseDelay = 0;
    quint8 m_logTrigger1SourceId = 0;
    quint8 m_logTrigger2SourceId = 0;
    quint16 m_modules = 0;
    quint16 m_trigger1Value = 0;
    quint16 m_trigger2Value = 0;
    quint32 m_stdSensors = 0;
    quint32 m_customSensors = 0;
};
