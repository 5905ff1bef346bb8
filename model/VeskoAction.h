#pragma once

// The input assignment of one button action of the dash (4-byte record).

#include "VeskoInputAssignment.h"
#include <QtQmlIntegration/qqmlintegration.h>

class VeskoAction : public VeskoInputAssignment
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
public:
    explicit VeskoAction(QObject *parent = nullptr) : VeskoInputAssignment(parent) {}
};
