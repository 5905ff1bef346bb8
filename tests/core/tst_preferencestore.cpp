// AppSettings' store (PreferenceStore) keeps its properties in the settings file as
// Qt's "Settings" type of Qt.labs.settings does, which kept them before: from the same
// file each reads the same values, and each leaves the same file behind, so nothing a
// user has stored is lost or read differently.
#include "PreferenceStore.h"
#include "QmlRegistration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSettings>
#include <QtTest>
#include <memory>

namespace {

// The store's properties as AppSettings declares its own: numbers, texts, a flag.
QByteArray storeQml(bool labs)
{
    return QByteArray(labs ? "import Qt.labs.settings\nSettings {\n" : "import VeskoStore 1.0\nPreferenceStore {\n")
        + "    property int lastDeviceIdSelected: 0\n"
          "    property int app_height: -1\n"
          "    property string lastLogsFolder: \"\"\n"
          "    property bool gear_settings_isUseDiff: true\n"
          "}\n";
}

const char *const kNames[] = {"lastDeviceIdSelected", "app_height", "lastLogsFolder", "gear_settings_isUseDiff"};

struct Run
{
    QVariantList loaded;  // the properties once the object is complete
    QByteArray written;   // the file after the writes that follow the load
    QByteArray changed;   // the file after a change, written half a second later
    QByteArray left;      // the file after a change and the object's end at once
};

} // namespace

class TstPreferenceStore : public QObject
{
    Q_OBJECT
private:
    QString path;

    void seed(const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QByteArray file() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The file once QSettings has written everything it was given (it writes from
    // the event loop): unchanged over a while longer than the write delay.
    QByteArray settledFile()
    {
        QTest::qWait(PreferenceStore::WriteDelayMs + 100);
        QByteArray last = file();
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(100);
            const QByteArray now = file();
            if (now == last)
                break;
            last = now;
        }
        return last;
    }

    Run run(bool labs, const QByteArray &stored)
    {
        Run r;
        seed(stored);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(storeQml(labs), QUrl(QStringLiteral("qrc:/store.qml")));
        std::unique_ptr<QObject> store(component.create());
        if (!store) {
            qWarning() << component.errorString();
            return r;
        }
        for (const char *name : kNames)
            r.loaded << store->property(name);
        r.written = settledFile();
        store->setProperty("lastDeviceIdSelected", 4);
        r.changed = settledFile();
        store->setProperty("lastLogsFolder", QStringLiteral("/home/racer/logs"));
        store.reset();
        r.left = settledFile();
        return r;
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("VeskoTest"));
        QCoreApplication::setApplicationName(QStringLiteral("prefs"));
        registerVeskoQmlTypes();
        path = QSettings().fileName();
    }

    void sameFileAsQtSettings_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("nothing stored") << QByteArray();
        QTest::newRow("every value stored")
            << QByteArray("[General]\napp_height=562\ngear_settings_isUseDiff=false\nlastDeviceIdSelected=4\n"
                          "lastLogsFolder=/media/card/logs\nteach1=3\n");
        QTest::newRow("some stored") << QByteArray("[General]\nlastDeviceIdSelected=4\nteach1=3\n");
        QTest::newRow("values of another kind")
            << QByteArray("[General]\napp_height=tall\ngear_settings_isUseDiff=2\nlastDeviceIdSelected=\n"
                          "lastLogsFolder=7\n");
        QTest::newRow("a group beside them")
            << QByteArray("[General]\nlastDeviceIdSelected=0\n\n[pdm]\nblock=@ByteArray(\\0\\x1)\n");
    }
    void sameFileAsQtSettings()
    {
        QFETCH(QByteArray, stored);
        const Run labs = run(true, stored);
        const Run own = run(false, stored);
        QCOMPARE(own.loaded.size(), 4);
        QCOMPARE(own.loaded, labs.loaded);
        QCOMPARE(own.written, labs.written);
        QCOMPARE(own.changed, labs.changed);
        QCOMPARE(own.left, labs.left);
        // what each case comes to: every property stored, the changes in it
        for (const char *name : kNames)
            QVERIFY2(own.written.contains(QByteArray("\n") + name + '='), name);
        QVERIFY(own.changed.contains("\nlastDeviceIdSelected=4\n"));
        QVERIFY(own.left.contains("\nlastLogsFolder=/home/racer/logs\n"));
    }

    // Keys beyond the declared properties: read, written, and in the file at sync().
    void otherKeys()
    {
        seed("[General]\nteach1=3\n");
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(storeQml(false), QUrl(QStringLiteral("qrc:/store.qml")));
        std::unique_ptr<QObject> store(component.create());
        QVERIFY(store);
        QVariant value;
        QMetaObject::invokeMethod(store.get(), "value", Q_RETURN_ARG(QVariant, value),
                                  Q_ARG(QString, QStringLiteral("teach1")), Q_ARG(QVariant, 0));
        QCOMPARE(value.toInt(), 3);
        QMetaObject::invokeMethod(store.get(), "setValue", Q_ARG(QString, QStringLiteral("canInputMessagesIdFormatIsHex")),
                                  Q_ARG(QVariant, QStringLiteral("1,0,1")));
        QMetaObject::invokeMethod(store.get(), "sync");
        QVERIFY(file().contains("\ncanInputMessagesIdFormatIsHex=\"1,0,1\"\n"));
    }
};

QTEST_MAIN(TstPreferenceStore)
#include "tst_preferencestore.moc"
