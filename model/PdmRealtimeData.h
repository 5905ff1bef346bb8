#pragma once

#include <QObject>

// Stand-in until the PDM model lands: only what the kernel uses.
class PdmRealtimeData : public QObject
{
    Q_OBJECT
public:
    explicit PdmRealtimeData(QObject *parent = nullptr) : QObject(parent) {}
};
