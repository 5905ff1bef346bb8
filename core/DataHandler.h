#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class Vesko;

// Handles the device's data messages (settings blocks, log list and log data,
// live PDM data, raw readings, board information, reference lap) on behalf of the
// kernel. Called only with payloads whose CRC matched.
class DataHandler
{
public:
    static constexpr int LivePayloadSize = 400;
    static constexpr int RawAdcPayloadSize = 32;
    // A reference lap that does not decompress to a valid record of bounded size.
    static QString badRefLapText()
    {
        return QStringLiteral("Получен повреждённый лучший круг, сохранённый круг не изменён");
    }

    explicit DataHandler(Vesko *kernel) : kernel(kernel) {}

    void handle(const QByteArray &payload, uint8_t type, uint32_t parameter, uint8_t extraByte);

private:
    void serialIdentity(const QByteArray &payload, uint32_t parameter, uint8_t extraByte);
    void liveData(const QByteArray &payload);
    void referenceLap(const QByteArray &payload);
    void rawAdc(const QByteArray &payload);

    Vesko *kernel;
    bool m_liveMismatchShown = false;
};
