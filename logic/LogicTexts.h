#pragma once

// The PDM's logic slots in words, read from the settings models: the one-line
// text of a condition, the name of an input channel, the rich texts of a global
// function and of a counter, and the search for a free slot. The QML singleton
// LogicTexts; the main window's description functions forward to it. The user's
// names in these texts are marked (ShownText::asWritten): a label that draws a
// text in capitals shows the names as written (ShownText::inCapitals, in QML
// Capitals.shown), one that draws it as written drops the marks (plain).

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

class PdmFunctionSettings;
class PdmSettings;
class VeskoSettings;
Q_MOC_INCLUDE("PdmFunctionSettings.h")
Q_MOC_INCLUDE("PdmSettings.h")
Q_MOC_INCLUDE("VeskoSettings.h")

class LogicTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit LogicTexts(QObject *parent = nullptr) : QObject(parent) {}

    static QString slotLimitText(int count);
    // Accepts a QList<PdmFunctionSettings *> or a list of those objects.
    static QList<PdmFunctionSettings *> toFunctionList(const QVariant &list);

    // The one-line text of condition `id` of the PDM ("Счетчик: " and the name for a
    // counter); "слот #id" when the model has no such slot.
    static QString functionText(const PdmSettings *pdm, const VeskoSettings *dash, int id);
    // A channel as a source of the PDM: "PDM: вход #1(...)", "--" for a type it does not name.
    static QString channelText(const PdmSettings *pdm, const VeskoSettings *dash, int type, int channel);
    // Rich texts (line breaks, grey connecting words); names are escaped.
    static QString globalFunctionText(const PdmSettings *pdm, const VeskoSettings *dash,
                                      const QList<PdmFunctionSettings *> &list, int id);
    static QString counterText(const PdmSettings *pdm, const VeskoSettings *dash,
                               const QList<PdmFunctionSettings *> &list, int id);

    // The lowest free slot of the list, or -1 after noticeRequested with the limit text.
    Q_INVOKABLE int createNewFuncId(const QVariant &funcList);
    Q_INVOKABLE bool isFreeSlot(PdmFunctionSettings *f) const;

    Q_INVOKABLE QString functionDescription(PdmSettings *pdm, VeskoSettings *dash, int id) const
    {
        return functionText(pdm, dash, id);
    }
    Q_INVOKABLE QString channelName(PdmSettings *pdm, VeskoSettings *dash, int type, int channel) const
    {
        return channelText(pdm, dash, type, channel);
    }
    Q_INVOKABLE QString globalFunctionDescription(PdmSettings *pdm, VeskoSettings *dash, const QVariant &list,
                                                  int id) const
    {
        return globalFunctionText(pdm, dash, toFunctionList(list), id);
    }
    Q_INVOKABLE QString counterDescription(PdmSettings *pdm, VeskoSettings *dash, const QVariant &list,
                                           int id) const
    {
        return counterText(pdm, dash, toFunctionList(list), id);
    }

signals:
    void noticeRequested(QString text);
};
