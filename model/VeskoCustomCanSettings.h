#pragma once

// The dash's user CAN set: the shared part plus 64 analog inputs, one per sensor slot.

#include "CustomCanSettingsBase.h"
#include "VeskoUserCanAnalogInput.h"
#include <QtQmlIntegration/qqmlintegration.h>

class VeskoCustomCanSettings : public CustomCanSettingsBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(QList<VeskoUserCanAnalogInput *> canAnalogInputs READ canAnalogInputs WRITE setCanAnalogInputs NOTIFY dataChanged)
public:
    explicit VeskoCustomCanSettings(QObject *parent = nullptr);

    QList<VeskoUserCanAnalogInput *> canAnalogInputs() const { return m_canAnalogInputs; }
    void setCanAnalogInputs(const QList<VeskoUserCanAnalogInput *> &v);

    using CustomCanSettingsBase::loadFromStruct;
    using CustomCanSettingsBase::saveToStruct;
    // The dash layout with this set's own analog inputs.
    bool loadFromStruct(const QByteArray &block, qsizetype offset) { return loadFromStruct(block, offset, m_canAnalogInputs); }
    bool saveToStruct(QByteArray &block, qsizetype offset) { return saveToStruct(block, offset, m_canAnalogInputs); }

private:
    QList<VeskoUserCanAnalogInput *> m_canAnalogInputs;
};
