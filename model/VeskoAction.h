#pragma once

// The input assignment of one button action of the dash (4-byte record).

#include "VeskoInputAssignment.h"

class VeskoAction : public VeskoInputAssignment
{
    Q_OBJECT
public:
    explicit VeskoAction(QObject *parent = nullptr) : VeskoInputAssignment(parent) {}
};
