#pragma once

// The input assignment of one indicator lamp of the dash (4-byte record).

#include "VeskoInputAssignment.h"
#include <QtQmlIntegration/qqmlintegration.h>

class VeskoLamp : public VeskoInputAssignment
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
public:
    explicit VeskoLamp(QObject *parent = nullptr) : VeskoInputAssignment(parent) {}
};
