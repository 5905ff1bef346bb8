#pragma once

#include <QList>

// One message waiting to be sent: action (ActionTypes), command or data type,
// parameter.
struct SendQueueItem
{
    unsigned action = 0;
    unsigned command = 0;
    unsigned parameter = 0;
};

// The single queue every message to the device goes through; the kernel's 400 ms
// timer takes one entry at a time.
class SendQueue
{
public:
    void enqueue(const SendQueueItem &item) { items.append(item); }
    bool isEmpty() const { return items.isEmpty(); }
    int size() const { return int(items.size()); }
    void clear() { items.clear(); }

    QList<SendQueueItem> items;
};
