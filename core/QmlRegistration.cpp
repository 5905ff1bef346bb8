/*
 * Start-up helpers: register the meta-types the pages receive, set the C locale used by number
 * validators, and install Qt's Russian catalogues parented to the application.
 */
#include "QmlRegistration.h"

#include "Logic.h"
#include "ModelRegistration.h"
#include "PdmRealtimeData.h"
#include "PdmSettings.h"
#include "VeskoSettings.h"

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QNetworkReply>
#include <QTranslator>

void registerVeskoMetaTypes()
{
    qRegisterMetaType<QAbstractSocket::SocketError>();
    qRegisterMetaType<QNetworkReply *>();
    qRegisterMetaType<Logic *>();
    qRegisterMetaType<PdmSettings *>();
    qRegisterMetaType<VeskoSettings *>();
    qRegisterMetaType<PdmRealtimeData *>();
    registerModelListTypes();
}

void setVeskoDefaultLocale()
{
    QLocale c(QLocale::C);
    // With RejectGroupSeparator, "1,000" fails to parse instead of reading as 1000.
    c.setNumberOptions(c.numberOptions() | QLocale::RejectGroupSeparator);
    QLocale::setDefault(c);
}

bool installQtTranslations()
{
    // "qt_ru" gathers the catalogues of the Qt modules (qtbase, qtdeclarative, ...).
    auto *translator = new QTranslator(QCoreApplication::instance());
    // The translator is parented to the application, so it lives as long as the application; it is
    // deleted when loading fails.
    if (!translator->load(QStringLiteral("qt_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
