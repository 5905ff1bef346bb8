/*
 * Builds the dash's user CAN set with its fixed list of analog inputs and guards replacement of
 * that list.
 */
#include "VeskoCustomCanSettings.h"

VeskoCustomCanSettings::VeskoCustomCanSettings(QObject *parent) : CustomCanSettingsBase(parent, false)
{
    for (int k = 0; k < DashAnalogInputs; ++k)
        m_canAnalogInputs.append(new VeskoUserCanAnalogInput(this));
}

void VeskoCustomCanSettings::setCanAnalogInputs(const QList<VeskoUserCanAnalogInput *> &v)
{
    if (FieldAssign::assignFixedObjects(m_canAnalogInputs, v))
        emit dataChanged();
}
