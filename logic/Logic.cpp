#include "Logic.h"

Logic::Logic(Vesko *kernel, void *workArea) : QObject(nullptr), kernel(kernel), workArea(workArea) {}

QString Logic::get_func_description(uint func_id)
{
    Q_UNUSED(func_id);
    return {};
}

QString Logic::get_channel_name(uint inChannelType, uint inChannel_int, uint function_src_dev)
{
    Q_UNUSED(inChannelType);
    Q_UNUSED(inChannel_int);
    Q_UNUSED(function_src_dev);
    return {};
}
