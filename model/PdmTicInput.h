#pragma once

// One physical input of the PDM: its configuration word (pull-down bit 0, analog
// mode bit 1, pull-up bit 2, other bits kept) and its name.

#include "FieldAssign.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <QtQmlIntegration/qqmlintegration.h>

class PdmTicInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(uint16_t config READ config WRITE setConfig NOTIFY settingsChanged)
    Q_PROPERTY(QString inputName READ inputName WRITE setInputName NOTIFY settingsChanged)
public:
    explicit PdmTicInput(QObject *parent = nullptr) : QObject(parent) {}

    VESKO_MEMBER_PROPERTY(uint16_t, config, setConfig, settingsChanged)
    VESKO_MEMBER_PROPERTY(QString, inputName, setInputName, settingsChanged)

    // Loader access: both fields at once, then one settingsChanged.
    void load(uint16_t config, const QString &name)
    {
        m_config = config;
        m_inputName = name;
        emit settingsChanged();
    }

signals:
    void settingsChanged();

private:
    uint16_t m_config = 0;
    QString m_inputName;
};
