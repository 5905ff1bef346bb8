#pragma once

#include <QHash>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>

class SettingsStore;

// The properties a QML object of this type declares, kept at the top level of the
// application's settings store under their own names (AppSettings' store):
//   - when the object is complete each property takes the stored value, when there is
//     one that converts to the property's type;
//   - a change, and a property whose key is not stored yet, writes every property
//     half a second later (several changes at once make one write);
//   - what is still unwritten when the object goes is written then;
//   - value(), setValue() and sync() reach any key of the same store.
// This is the file Qt's "Settings" type (Qt.labs.settings) writes, without loading its
// plugin and library: the window's first frame reads the store through it.
class PreferenceStore : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

public:
    explicit PreferenceStore(QObject *parent = nullptr);
    ~PreferenceStore() override;

    Q_INVOKABLE QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    Q_INVOKABLE void setValue(const QString &key, const QVariant &value);
    Q_INVOKABLE void sync();

    void classBegin() override {}
    void componentComplete() override;

    // The delay between a change and its write.
    static constexpr int WriteDelayMs = 500;

protected:
    void timerEvent(QTimerEvent *event) override;

private slots:
    void propertyChanged();

private:
    SettingsStore &store() const;
    QVariant read(int index) const;
    void writeChanged();

    mutable std::unique_ptr<SettingsStore> m_store;
    QHash<QByteArray, QVariant> m_changed;
    int m_timer = 0;
    bool m_loaded = false;
};
