/*
 * Builds the PDM's user CAN set with a fixed list of child analog input objects. Replacing the
 * list goes through FieldAssign's fixed-size assignment.
 */
#include "PdmCustomCanSettings.h"

PdmCustomCanSettings::PdmCustomCanSettings(QObject *parent) : CustomCanSettingsBase(parent, true)
{
    for (int k = 0; k < PdmAnalogInputs; ++k)
        m_canAnalogInputs.append(new PdmUserCanAnalogInput(this));
}

void PdmCustomCanSettings::setCanAnalogInputs(const QList<PdmUserCanAnalogInput *> &v)
{
    if (FieldAssign::assignFixedObjects(m_canAnalogInputs, v))
        emit dataChanged();
}
