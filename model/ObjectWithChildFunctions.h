#pragma once

// Common part of a logic function slot and a PDM output: a set of configuration
// bits and up to 16 child function slots joined by AND/OR operator bits.

#include <QList>
#include <QObject>
#include <cstdint>
#include <QtQmlIntegration/qqmlintegration.h>

class ObjectWithChildFunctions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
public:
    static constexpr int ChildSlots = 16;

    explicit ObjectWithChildFunctions(QObject *parent = nullptr);

    uint configBits() const { return m_configBits; }
    void setConfigBits(uint v);
    QList<uint8_t> functionsOrder() const { return m_functionsOrder; }
    void setFunctionsOrder(const QList<uint8_t> &v);
    uint operatorsBetweenFunctions() const { return m_operatorsBetweenFunctions; }
    void setOperatorsBetweenFunctions(uint v);
    uint functionsCount() const { return m_functionsCount; }
    void setFunctionsCount(uint v);

public slots:
    // Removes child `index` (0 <= index < functionsCount) with its operator bit.
    bool removeChildFunc(int index);
    // Moves child `index` one place up / down, carrying its operator bit. Both
    // positions must lie within the 16 child slots.
    bool moveUpChildFunc(int index);
    bool moveDownChildFunc(int index);
    void changeConfigBit(uint8_t bitNum, bool newState);

signals:
    void settingsChanged();

protected:
    uint32_t m_configBits = 0;
    QList<uint8_t> m_functionsOrder;
    // bit k joins child k and child k + 1: 1 is AND, 0 is OR
    uint16_t m_operatorsBetweenFunctions = 0;
    uint8_t m_functionsCount = 0;
};
