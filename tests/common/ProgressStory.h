#pragma once

// What the user is shown of a transfer, in order: the notices (showInfoMessage) and
// the progress (progressMoving), of any object that has both signals (the kernel, the
// log download).

#include <QObject>
#include <QString>
#include <QStringList>

class ProgressStory
{
public:
    template <typename T>
    explicit ProgressStory(T *source)
    {
        QObject::connect(source, &T::progressMoving, &m_context,
                         [this](uint p) { events << QStringLiteral("progress %1").arg(p); });
        QObject::connect(source, &T::showInfoMessage, &m_context, [this](const QString &m) { events << m; });
    }

    // The transfer ended with this notice, and the progress reached its end only after
    // it: the bar never stood at 100 % over a failure.
    bool endedWith(const QString &notice) const
    {
        const QString end = QStringLiteral("progress 100");
        const qsizetype told = events.indexOf(notice);
        return told >= 0 && !events.mid(0, told).contains(end) && events.indexOf(end, told) > told
               && events.last() == end;
    }
    // For a failed check's message.
    QString text() const { return events.join(QLatin1Char('|')); }
    void clear() { events.clear(); }

    QStringList events;

private:
    QObject m_context;
};
