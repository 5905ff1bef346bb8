#pragma once

// The PDM's user CAN set: the shared part plus 16 named analog inputs.

#include "CustomCanSettingsBase.h"
#include "PdmUserCanAnalogInput.h"
#include <QtQmlIntegration/qqmlintegration.h>

class PdmCustomCanSettings : public CustomCanSettingsBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(QList<PdmUserCanAnalogInput *> canAnalogInputs READ canAnalogInputs WRITE setCanAnalogInputs NOTIFY dataChanged)
public:
    explicit PdmCustomCanSettings(QObject *parent = nullptr);

    QList<PdmUserCanAnalogInput *> canAnalogInputs() const { return m_canAnalogInputs; }
    void setCanAnalogInputs(const QList<PdmUserCanAnalogInput *> &v);

    using CustomCanSettingsBase::loadFromStruct;
    using CustomCanSettingsBase::saveToStruct;
    // The PDM layout with this set's own analog inputs.
    bool loadFromStruct(const QByteArray &block, qsizetype offset) { return loadFromStruct(block, offset, m_canAnalogInputs); }
    bool saveToStruct(QByteArray &block, qsizetype offset) { return saveToStruct(block, offset, m_canAnalogInputs); }

private:
    QList<PdmUserCanAnalogInput *> m_canAnalogInputs;
};
