/*
 * Registers Logic as a creatable QML type and LogicTexts as a QML singleton, one instance per
 * engine.
 */
#include "LogicRegistration.h"

#include "Logic.h"
#include "LogicTexts.h"

#include <QQmlEngine>

void registerLogicQmlTypes()
{
    qmlRegisterType<Logic>("VESKO", 1, 0, "Logic");
    qmlRegisterSingletonType<LogicTexts>("VESKO", 1, 0, "LogicTexts",
                                         [](QQmlEngine *, QJSEngine *) -> QObject * { return new LogicTexts; });
    qRegisterMetaType<Logic *>();
}
