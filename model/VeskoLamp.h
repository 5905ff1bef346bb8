#pragma once

// The input assignment of one indicator lamp of the dash (4-byte record).

#include "VeskoInputAssignment.h"

class VeskoLamp : public VeskoInputAssignment
{
    Q_OBJECT
public:
    explicit VeskoLamp(QObject *parent = nullptr) : VeskoInputAssignment(parent) {}
};
