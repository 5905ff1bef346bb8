/*
 * Copies the logging fields between a raw settings record and the members at fixed byte offsets.
 * Loading sets members directly and emits dataChanged once. Saving writes the same offsets back
 * and leaves the gap at 501..503 unchanged.
 */
#include "LogsSettings.h"

#include "ByteIo.h"

LogsSettings::LogsSettings(QObject *parent) : QObject(parent) {}

void LogsSettings::loadFromStruct(const char *r)
{
    using ByteIo::get;
    m_config = get<quint8>(r, 496);
    m_rateHz = get<quint8>(r, 497);
    m_maxFilesCount = get<quint8>(r, 498);
    m_logFileSizeMB = get<quint8>(r, 499);
    m_logPauseDelay = get<quint8>(r, 500);
    // 501..503: gap
    m_logTrigger1SourceId = get<quint8>(r, 504);
    m_logTrigger2SourceId = get<quint8>(r, 505);
    m_modules = get<quint16>(r, 506);
    m_trigger1Value = get<quint16>(r, 508);
    m_trigger2Value = get<quint16>(r, 510);
    // The two 32-bit masks sit at 512 and 516; the second one ends at byte 519.
    m_stdSensors = get<quint32>(r, 512);
    m_customSensors = get<quint32>(r, 516);
    emit dataChanged();
}

// Only the listed offsets are written, and no signal is emitted.
void LogsSettings::saveToStruct(char *r) const
{
    using ByteIo::put;
    put<quint8>(r, 496, m_config);
    put<quint8>(r, 497, m_rateHz);
    put<quint8>(r, 498, m_maxFilesCount);
    put<quint8>(r, 499, m_logFileSizeMB);
    put<quint8>(r, 500, m_logPauseDelay);
    put<quint8>(r, 504, m_logTrigger1SourceId);
    put<quint8>(r, 505, m_logTrigger2SourceId);
    put<quint16>(r, 506, m_modules);
    put<quint16>(r, 508, m_trigger1Value);
    put<quint16>(r, 510, m_trigger2Value);
    put<quint32>(r, 512, m_stdSensors);
    put<quint32>(r, 516, m_customSensors);
}
