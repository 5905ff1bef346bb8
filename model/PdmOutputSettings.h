#pragma once

// One PDM output: name, current limits, restart policy, PWM settings, its list of
// up to 16 switching conditions (the child list of the base) and one condition per
// PWM duty level. 92-byte record in the PDM block.

#include "FieldAssign.h"
#include "ObjectWithChildFunctions.h"

#include <QByteArray>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class PdmOutputSettings : public ObjectWithChildFunctions
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(QString outputName READ outputName WRITE setOutputName NOTIFY settingsChanged)
    Q_PROPERTY(uint32_t configBits READ configBits WRITE setConfigBits NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t inrushDelay READ inrushDelay WRITE setInrushDelay NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t maxInrushCurrent READ maxInrushCurrent WRITE setMaxInrushCurrent NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t maxCurrent READ maxCurrent WRITE setMaxCurrent NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t minCurrent READ minCurrent WRITE setMinCurrent NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t retryCount READ retryCount WRITE setRetryCount NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t retryDelay READ retryDelay WRITE setRetryDelay NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t minDuty READ minDuty WRITE setMinDuty NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t functionsCount READ functionsCount WRITE setFunctionsCount NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t operatorsBetweenFunctions READ operatorsBetweenFunctions WRITE setOperatorsBetweenFunctions NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> functionsOrder READ functionsOrder WRITE setFunctionsOrder NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> pwmFunctionsOrder READ pwmFunctionsOrder WRITE setPwmFunctionsOrder NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t pwmFunctionsActiveBits READ pwmFunctionsActiveBits WRITE setPwmFunctionsActiveBits NOTIFY settingsChanged)
public:
    static constexpr int RecordSize = 92;
    static constexpr int NameFieldSize = 32;
    static constexpr int PwmLevels = 16;

    // Bits of configBits.
    enum ConfigBit {
        OutputShutdownWithMasterShutdown = 0,
        OutputStayAliveDuringStandby = 1,
        OutputPwmModeActive = 2,
        OutputPwmModeInverseOrder = 3,
        OutputWipersMode = 4
    };

    explicit PdmOutputSettings(QObject *parent = nullptr);

    VESKO_MEMBER_PROPERTY(QString, outputName, setOutputName, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint16_t, inrushDelay, setInrushDelay, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, maxInrushCurrent, setMaxInrushCurrent, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, maxCurrent, setMaxCurrent, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, minCurrent, setMinCurrent, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, retryCount, setRetryCount, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint16_t, retryDelay, setRetryDelay, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, minDuty, setMinDuty, settingsChanged)
    VESKO_FIXED_LIST_PROPERTY(QList<uint8_t>, pwmFunctionsOrder, setPwmFunctionsOrder, settingsChanged)
    VESKO_MEMBER_PROPERTY(uint16_t, pwmFunctionsActiveBits, setPwmFunctionsActiveBits, settingsChanged)

    // Reads the record at `offset` (members set directly), then emits settingsChanged.
    // False and nothing changed when the record does not fit in the block.
    bool loadFromStruct(const QByteArray &block, qsizetype offset);
    // Writes the record at `offset`; its 92 bytes are zeroed first. No signal.
    bool saveToStruct(QByteArray &block, qsizetype offset) const;

public slots:
    // Frees duty level `index`: its condition goes, the level stays in place.
    bool removePwmFunc(uint index);
    // Moves the condition of level `index` one level up / down; into a free level
    // it carries its active bit, with an occupied level the two conditions swap.
    bool moveUpPwmFunc(uint index);
    bool moveDownPwmFunc(uint index);
    // The defaults of an output whose recommended current is `recommendedCurrent` A.
    void reset(uint8_t recommendedCurrent);

private:
    QString m_outputName;
    uint16_t m_inrushDelay = 0;
    uint8_t m_maxInrushCurrent = 0;
    uint8_t m_maxCurrent = 0;
    uint8_t m_minCurrent = 0;
    uint8_t m_retryCount = 0;
    uint16_t m_retryDelay = 0;
    uint8_t m_minDuty = 0;
    QList<uint8_t> m_pwmFunctionsOrder;
    uint16_t m_pwmFunctionsActiveBits = 0;
};
