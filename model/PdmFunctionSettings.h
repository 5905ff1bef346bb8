/*
 * Declares the function slot object exposed to QML, with every property notifying through the
 * inherited settingsChanged signal. It adds the slot's own fields to the config bits and child
 * list from ObjectWithChildFunctions, and moves all of them to and from one fixed-size record.
 * Numeric properties are exposed as uint but stored in 8- or 16-bit members, and the setters mask
 * the value, so QML reads back the truncated number.
 */
#pragma once

// One logic function slot: a condition, a global function or a counter. The same
// 88-byte record is used by the PDM's 200 slots and the dash's 60 slots.

#include "ObjectWithChildFunctions.h"

#include <QByteArray>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// Inherits configBits, functionsOrder, operatorsBetweenFunctions and functionsCount, and
// re-exposes them here as properties alongside its own fields.
class PdmFunctionSettings : public ObjectWithChildFunctions
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(QString functionName READ functionName WRITE setFunctionName NOTIFY settingsChanged)
    Q_PROPERTY(uint configBits READ configBits WRITE setConfigBits NOTIFY settingsChanged)
    Q_PROPERTY(uint inChannelType READ inChannelType WRITE setInChannelType NOTIFY settingsChanged)
    Q_PROPERTY(uint inChannel READ inChannel WRITE setInChannel NOTIFY settingsChanged)
    Q_PROPERTY(uint additionalInChannelType READ additionalInChannelType WRITE setAdditionalInChannelType NOTIFY settingsChanged)
    Q_PROPERTY(uint additionalInChannel READ additionalInChannel WRITE setAdditionalInChannel NOTIFY settingsChanged)
    Q_PROPERTY(uint trueDelayHystOrFlash READ trueDelayHystOrFlash WRITE setTrueDelayHystOrFlash NOTIFY settingsChanged)
    Q_PROPERTY(uint falseDelayHystOrFlash READ falseDelayHystOrFlash WRITE setFalseDelayHystOrFlash NOTIFY settingsChanged)
    Q_PROPERTY(uint constValueToCompareWith READ constValueToCompareWith WRITE setConstValueToCompareWith NOTIFY settingsChanged)
    Q_PROPERTY(uint additionalConstValueToCompareWith READ additionalConstValueToCompareWith WRITE setAdditionalConstValueToCompareWith NOTIFY settingsChanged)
    Q_PROPERTY(uint constMaxValueToCompareWith READ constMaxValueToCompareWith WRITE setConstMaxValueToCompareWith NOTIFY settingsChanged)
    Q_PROPERTY(uint constMinValueToCompareWith READ constMinValueToCompareWith WRITE setConstMinValueToCompareWith NOTIFY settingsChanged)
    Q_PROPERTY(uint functionsCount READ functionsCount WRITE setFunctionsCount NOTIFY settingsChanged)
    Q_PROPERTY(uint conditionOperator READ conditionOperator WRITE setConditionOperator NOTIFY settingsChanged)
    Q_PROPERTY(uint operatorsBetweenFunctions READ operatorsBetweenFunctions WRITE setOperatorsBetweenFunctions NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> functionsOrder READ functionsOrder WRITE setFunctionsOrder NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> currentStateOveride_InChannelType READ currentStateOveride_InChannelType WRITE setCurrentStateOveride_InChannelType NOTIFY settingsChanged)
    Q_PROPERTY(uint listIndex READ listIndex WRITE setListIndex NOTIFY settingsChanged)
    Q_PROPERTY(uint src_dev READ src_dev WRITE setSrc_dev NOTIFY settingsChanged)
public:
    // The size of one slot in a block; the load and save bounds checks and the memset use it.
    // Fields run to byte 85, so 86..87 stay zero.
    static constexpr int RecordSize = 88;
    // The name takes the first 40 bytes; the config bits start right after, at byte 40.
    static constexpr int NameFieldSize = 40;
    // Override entries live at record bytes 80..83; the constructor and loadFromStruct size the
    // list to this count.
    static constexpr int OverrideSlots = 4;

    explicit PdmFunctionSettings(QObject *parent = nullptr);

    QString functionName() const { return m_functionName; }
    void setFunctionName(const QString &v);
    // Stored in 8 bits: setInChannelType(300) keeps 44.
    uint inChannelType() const { return m_inChannelType; }
    void setInChannelType(uint v);
    uint inChannel() const { return m_inChannel; }
    void setInChannel(uint v);
    uint additionalInChannelType() const { return m_additionalInChannelType; }
    void setAdditionalInChannelType(uint v);
    uint additionalInChannel() const { return m_additionalInChannel; }
    void setAdditionalInChannel(uint v);
    // Stored in 16 bits: a value above 65535 keeps only its low 16 bits.
    uint trueDelayHystOrFlash() const { return m_trueDelayHystOrFlash; }
    void setTrueDelayHystOrFlash(uint v);
    uint falseDelayHystOrFlash() const { return m_falseDelayHystOrFlash; }
    void setFalseDelayHystOrFlash(uint v);
    uint constValueToCompareWith() const { return m_constValueToCompareWith; }
    void setConstValueToCompareWith(uint v);
    uint additionalConstValueToCompareWith() const { return m_additionalConstValueToCompareWith; }
    void setAdditionalConstValueToCompareWith(uint v);
    uint constMaxValueToCompareWith() const { return m_constMaxValueToCompareWith; }
    void setConstMaxValueToCompareWith(uint v);
    uint constMinValueToCompareWith() const { return m_constMinValueToCompareWith; }
    void setConstMinValueToCompareWith(uint v);
    uint conditionOperator() const { return m_conditionOperator; }
    void setConditionOperator(uint v);
    // Returns a copy, so changing the returned list does not touch the member; the whole list must
    // be written back through the setter.
    QList<uint8_t> currentStateOveride_InChannelType() const { return m_currentStateOveride_InChannelType; }
    // Goes through FieldAssign::assignFixed, whose result decides whether settingsChanged is
    // emitted.
    void setCurrentStateOveride_InChannelType(const QList<uint8_t> &v);
    uint listIndex() const { return m_listIndex; }
    void setListIndex(uint v);
    uint src_dev() const { return m_src_dev; }
    void setSrc_dev(uint v);

    // Reads the record at `offset` (members set directly), then emits settingsChanged.
    // Returns false and changes nothing when the record does not fit in the block.
    bool loadFromStruct(const QByteArray &block, qsizetype offset);
    // Writes the record at `offset`: its 88 bytes are zeroed first. No signal.
    bool saveToStruct(QByteArray &block, qsizetype offset) const;

    // Counter numbering and deletion by the owning model store here without a signal.
    void setAdditionalConstValueDirect(uint v) { m_additionalConstValueToCompareWith = uint16_t(v); }
    // Truncates to 8 bits like setListIndex, but skips the equality check and the signal, so the
    // caller has to notify after its bulk update.
    void setListIndexDirect(uint v) { m_listIndex = uint8_t(v); }

public slots:
    // Callable from QML; clears the slot and emits one settingsChanged.
    void reset();

private:
    // Kept as text here and written into the 40-byte name field on save.
    QString m_functionName;
    // Record byte 44; the next three channel fields follow at 45..47.
    uint8_t m_inChannelType = 0;
    uint8_t m_inChannel = 0;
    uint8_t m_additionalInChannelType = 0;
    uint8_t m_additionalInChannel = 0;
    uint16_t m_trueDelayHystOrFlash = 0;
    uint16_t m_falseDelayHystOrFlash = 0;
    uint16_t m_constValueToCompareWith = 0;
    uint16_t m_additionalConstValueToCompareWith = 0;
    uint16_t m_constMaxValueToCompareWith = 0;
    uint16_t m_constMinValueToCompareWith = 0;
    uint8_t m_conditionOperator = 0;
    // Starts with OverrideSlots zeros and is replaced by a list of that size on load.
    QList<uint8_t> m_currentStateOveride_InChannelType;
    // Record byte 84; the source field that follows is byte 85.
    uint8_t m_listIndex = 0;
    uint8_t m_src_dev = 0;
};
