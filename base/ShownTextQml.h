#pragma once

// The rule of capitals (ShownText.h) for QML: the singleton ShownText of the module
// "VeskoText" 1.0. A module of its own, because the rule's JavaScript helper
// (qml/utils/Capitals.js) belongs to "VESKO" and may not import it.

#include "ShownText.h"

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

class ShownTextRule : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ShownText)
    QML_SINGLETON
public:
    explicit ShownTextRule(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString asWritten(const QString &name) const { return ShownText::asWritten(name); }
    Q_INVOKABLE QString plain(const QString &text) const { return ShownText::plain(text); }
    Q_INVOKABLE QString inCapitals(const QString &text) const { return ShownText::inCapitals(text); }
    Q_INVOKABLE QString inCapitalsRich(const QString &text) const { return ShownText::inCapitalsRich(text); }
};
