/*
 * Binds the properties a derived QML object declares to keys of a settings store.
 * componentComplete loads stored values and connects every notify signal to propertyChanged.
 * propertyChanged snapshots all properties into m_changed and restarts one timer, and timerEvent
 * writes the snapshot. The store is created on first use and shared by value, setValue and sync.
 */
#include "PreferenceStore.h"

#include <QJSValue>
#include <QMetaProperty>
#include "SettingsStore.h"
#include <QTimerEvent>

PreferenceStore::PreferenceStore(QObject *parent) : QObject(parent) {}

PreferenceStore::~PreferenceStore()
{
    // Only after loading; a snapshot whose timer has not fired yet is written here.
    if (m_loaded && !m_changed.isEmpty())
        writeChanged();
    // QSettings writes the file as it goes.
}

SettingsStore &PreferenceStore::store() const
{
    // Created on first use, from const methods too, through the mutable pointer.
    if (!m_store)
        m_store = std::make_unique<SettingsStore>();
    return *m_store;
}

// The value of the object's property `index`; a JavaScript value (a list, an object)
// as the variant it stands for.
QVariant PreferenceStore::read(int index) const
{
    QVariant v = metaObject()->property(index).read(this);
    // A QJSValue is turned into a plain variant before it is stored.
    if (v.metaType() == QMetaType::fromType<QJSValue>())
        v = v.value<QJSValue>().toVariant();
    return v;
}

void PreferenceStore::componentComplete()
{
    const QMetaObject *mo = metaObject();
    // Starting at propertyOffset covers only the properties the most derived type declares.
    const int slot = staticMetaObject.indexOfSlot("propertyChanged()");
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
        const QMetaProperty property = mo->property(i);
        const QString name = QString::fromUtf8(property.name());
        const QVariant declared = read(i);
        const QVariant stored = store().value(name, declared);
        // A stored value is written only when it is non-null and the declared value is invalid, or
        // it converts and differs; an equal value causes no write and no notification.
        if (!stored.isNull()
            && (!declared.isValid() || (stored.canConvert(declared.metaType()) && stored != declared)))
            property.write(this, stored);
        // A key not yet stored schedules a write of every property.
        if (!store().contains(name))
            propertyChanged();
        if (property.hasNotifySignal())
            QMetaObject::connect(this, property.notifySignalIndex(), this, slot);
    }
    m_loaded = true;
}

void PreferenceStore::propertyChanged()
{
    const QMetaObject *mo = metaObject();
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
        m_changed.insert(QByteArray(mo->property(i).name()), read(i));
    // Restarting the timer merges a burst of changes into one write WriteDelayMs after the last.
    if (m_timer != 0)
        killTimer(m_timer);
    m_timer = startTimer(WriteDelayMs);
}

void PreferenceStore::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timer) {
        killTimer(m_timer);
        m_timer = 0;
        writeChanged();
    }
    QObject::timerEvent(event);
}

void PreferenceStore::writeChanged()
{
    for (auto it = m_changed.cbegin(); it != m_changed.cend(); ++it)
        store().setValue(QString::fromUtf8(it.key()), it.value());
    m_changed.clear();
}

QVariant PreferenceStore::value(const QString &key, const QVariant &defaultValue) const
{
    return store().value(key, defaultValue);
}

void PreferenceStore::setValue(const QString &key, const QVariant &value)
{
    store().setValue(key, value);
}

void PreferenceStore::sync()
{
    store().sync();
}
