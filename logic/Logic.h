#pragma once

// The logic slots of the selected device (the dash's 60 or the PDM's 200) in
// words, read from packed device images, with a prefix naming the linked device a
// condition's source lives on ("PDM(1234, PDM2): "). Every failure is a text.

#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>
#include <cstdint>
#include <optional>

class DeviceImageStore;

// What the description service reads of its owner: the selected device and the
// dash's built-in sensors.
class LogicHost
{
public:
    struct Sensor
    {
        QString shortName;
        bool isFloat = false;
    };
    virtual ~LogicHost() = default;
    // The selected device as a DeviceModelId value (0 dash, 4 PDM, 0xFF none).
    virtual int deviceId() const = 0;
    // Built-in dash sensor `id` (0-31); nothing when there is no such sensor.
    virtual std::optional<Sensor> builtInSensor(int id) const = 0;
};

class Logic : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    // Without host or store (an element made from QML) every answer is the
    // "no device" error.
    explicit Logic(const LogicHost *host = nullptr, const DeviceImageStore *store = nullptr);

public slots:
    QString get_func_description(uint func_id);
    QString get_channel_name(uint inChannelType, uint inChannel_int, uint function_src_dev);

private:
    struct Context;
    QString sourceDevicePrefix(std::optional<uint> slot, std::optional<uint> sourceIndex, Context &ctx) const;
    QString channelText(uint type, uint channel, Context &ctx) const;
    QString sensorName(uint id, Context &ctx) const;
    QByteArrayView linkedImage(int kind, qsizetype serialAt, uint16_t serial) const;

    const LogicHost *host;
    const DeviceImageStore *store;
};
