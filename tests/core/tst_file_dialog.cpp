// The desktop save dialog as the user meets it: the widget file dialog Qt falls
// back to on Linux opens in the folder the page chose, with the proposed file
// name in its name field, and in Russian.
#include "QmlRegistration.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TstFileDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void saveDialogProposesItsFile();
    void exportProposals_data();
    void exportProposals();
    void startsWhereAFolderIs();
};

namespace {

// The save dialog the pages open, set up from the pages' own rules: `kind` names
// which ("settings" with a device and its network name, "logExport" with a format).
const char *const kProposalQml = R"qml(
    import QtQuick
    import Qt.labs.platform as Platform
    import "qrc:/VESKO/qml/utils/ShellRules.js" as Rules
    import "qrc:/VESKO/qml/utils/LapsRules.js" as Laps
    Item {
        property var dialog: Platform.FileDialog { fileMode: Platform.FileDialog.SaveFile }
        function openSettingsSave(folder, devId, wifiName) {
            dialog.folder = folder
            dialog.nameFilters = Rules.nameFilters(devId, Rules.Settings_FileType)
            dialog.defaultSuffix = Rules.defaultSuffix(devId, Rules.Settings_FileType)
            dialog.currentFile = folder + "/" + Rules.exportFileName(wifiName, "", Rules.Settings_FileType, false, devId)
            Rules.openFileDialog(dialog)
        }
        function openLogExport(folder, logName, format) {
            dialog.folder = folder
            dialog.nameFilters = [Laps.exportNameFilter(format)]
            dialog.defaultSuffix = Laps.exportExtension(format)
            dialog.currentFile = folder + "/" + Laps.exportFileName(logName, format)
            Rules.openFileDialog(dialog)
        }
    })qml";

QFileDialog *shownFileDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
            return d;
    }
    return nullptr;
}

} // namespace

void TstFileDialog::initTestCase()
{
    setVeskoDefaultLocale();
    installQtTranslations();
    registerVeskoQmlTypes();
}

void TstFileDialog::saveDialogProposesItsFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"qml(
        import QtQuick
        import Qt.labs.platform as Platform
        import "qrc:/VESKO/qml/utils/ShellRules.js" as Rules
        Item {
            property var dialog: Platform.FileDialog {
                fileMode: Platform.FileDialog.SaveFile
                nameFilters: ["файлы настроек Vesko (*.vsl)"]
                defaultSuffix: "vsl"
            }
            function openIn(folder, file) {
                dialog.folder = folder
                dialog.currentFile = folder + "/" + file
                Rules.openFileDialog(dialog)
            }
        })qml",
                      QUrl(QStringLiteral("file:///tst_file_dialog.qml")));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    const QUrl folder = QUrl::fromLocalFile(dir.path());
    QMetaObject::invokeMethod(root.get(), "openIn", Q_ARG(QVariant, folder.toString()),
                              Q_ARG(QVariant, QStringLiteral("Трасса 1.vsl")));

    QFileDialog *shown = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT([&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
                shown = d;
        }
        return shown != nullptr;
    }(), 10000);
    QCOMPARE(QDir(shown->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    auto *name = shown->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    QCOMPARE(name->text(), QStringLiteral("Трасса 1.vsl"));
    // Qt's own texts of the dialog in Russian
    auto *lookIn = shown->findChild<QLabel *>(QStringLiteral("lookInLabel"));
    QVERIFY(lookIn);
    QCOMPARE(lookIn->text(), QStringLiteral("Перейти к:"));
    shown->reject();
}

// With no desktop folder in the home, a file dialog opens in the home, so that the
// file it proposes can be saved; with one, on the desktop.
void TstFileDialog::startsWhereAFolderIs()
{
    const QString home = QDir::homePath();
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QVERIFY(!desktop.isEmpty() && desktop != home);
    QDir(desktop).removeRecursively();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    const auto startFolder = [&engine] {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/VESKO/qml/myComponents/DesktopFileDialog.qml")));
        std::unique_ptr<QObject> dialog(component.create());
        return dialog ? dialog->property("folder").toUrl() : QUrl(component.errorString());
    };
    QCOMPARE(startFolder(), QUrl::fromLocalFile(home));
    QVERIFY(QDir().mkpath(desktop));
    QCOMPARE(startFolder(), QUrl::fromLocalFile(desktop));
    QVERIFY(QDir(desktop).removeRecursively());
}

void TstFileDialog::exportProposals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("devOrFormat");
    QTest::addColumn<QString>("nameArg"); // network name, or the log's file name
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("earlier"); // files already in the folder
    QTest::addColumn<QString>("question");    // what the overwrite question names; empty: none
    QTest::newRow("dash settings, no network name")
        << "settings" << 0 << "" << "Vesko_.vesko7" << "файлы настроек Vesko 7 (*.vesko7)" << QStringList() << "";
    QTest::newRow("PDM settings, no network name")
        << "settings" << 4 << "" << "OSTREL_.ostrel" << "файлы настроек OSTREL (*.ostrel)" << QStringList() << "";
    QTest::newRow("dash settings, linked")
        << "settings" << 0 << "Трек 1" << "Трек_1_.vesko7" << "файлы настроек Vesko 7 (*.vesko7)" << QStringList() << "";
    QTest::newRow("gzip export beside a plain CSV")
        << "logExport" << 1 << "Race2.vlog" << "Race2.csv.gzip" << "Comma separated, gzip (*.csv.gzip)"
        << QStringList{"Race2.csv"} << "";
    QTest::newRow("gzip export over an earlier gzip export")
        << "logExport" << 1 << "Race2.vlog" << "Race2.csv.gzip" << "Comma separated, gzip (*.csv.gzip)"
        << QStringList{"Race2.csv", "Race2.csv.gzip"} << "Race2.csv.gzip";
}

// The save dialogs as the user meets them: the name field holds a whole file name with
// its extension (never empty, so never the folder's name), and the overwrite question,
// if any, is about the file the export writes.
void TstFileDialog::exportProposals()
{
    QFETCH(QString, kind);
    QFETCH(int, devOrFormat);
    QFETCH(QString, nameArg);
    QFETCH(QString, proposed);
    QFETCH(QString, filter);
    QFETCH(QStringList, earlier);
    QFETCH(QString, question);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &name : earlier) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(kProposalQml, QUrl(QStringLiteral("file:///tst_file_dialog_proposals.qml")));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    const QString folder = QUrl::fromLocalFile(dir.path()).toString();
    if (kind == QLatin1String("settings"))
        QMetaObject::invokeMethod(root.get(), "openSettingsSave", Q_ARG(QVariant, folder), Q_ARG(QVariant, devOrFormat),
                                  Q_ARG(QVariant, nameArg));
    else
        QMetaObject::invokeMethod(root.get(), "openLogExport", Q_ARG(QVariant, folder), Q_ARG(QVariant, nameArg),
                                  Q_ARG(QVariant, devOrFormat));
    QFileDialog *shown = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((shown = shownFileDialog()) != nullptr, 10000);
    auto *name = shown->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    QCOMPARE(name->text(), proposed);
    QCOMPARE(shown->selectedNameFilter(), filter);

    // Accept the proposal; an overwrite question is answered "no" once read.
    QString asked;
    bool questionSeen = false;
    QTimer answer;
    answer.setInterval(50);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box && box->isVisible()) {
                asked = box->text();
                questionSeen = true;
                box->reject();
            }
        }
    });
    answer.start();
    QMetaObject::invokeMethod(shown, "accept"); // the overwrite question runs its own loop
    QTRY_VERIFY_WITH_TIMEOUT(questionSeen || !shown->isVisible(), 10000);
    answer.stop();
    if (question.isEmpty()) {
        QVERIFY2(!questionSeen, qPrintable(asked));
        QCOMPARE(QFileInfo(shown->selectedFiles().value(0)).fileName(), proposed);
    } else {
        QVERIFY(questionSeen);
        QVERIFY2(asked.contains(question), qPrintable(asked));
        shown->reject();
    }
}

QTEST_MAIN(TstFileDialog)
#include "tst_file_dialog.moc"
