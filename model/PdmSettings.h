#pragma once

#include <QObject>

// Stand-in until the PDM model lands: only what the kernel uses.
class PdmSettings : public QObject
{
    Q_OBJECT
public:
    explicit PdmSettings(QObject *parent = nullptr) : QObject(parent) {}
};
