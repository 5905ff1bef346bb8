// The desktop save dialog as the user meets it: the widget file dialog Qt falls
// back to on Linux opens in the folder the page chose, with the proposed file
// name in its name field, and in Russian.
#include "QmlRegistration.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtTest>

class TstFileDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void saveDialogProposesItsFile();
};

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

QTEST_MAIN(TstFileDialog)
#include "tst_file_dialog.moc"
