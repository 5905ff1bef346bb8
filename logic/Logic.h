#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class Vesko;

// Describes logic functions and their input channels in words for the pages.
// The texts arrive with the logic-function editors; until then both answers are
// empty.
class Logic : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit Logic(Vesko *kernel = nullptr, void *workArea = nullptr);

public slots:
    QString get_func_description(uint func_id);
    QString get_channel_name(uint inChannelType, uint inChannel_int, uint function_src_dev);

private:
    Vesko *kernel;
    void *workArea;
};
