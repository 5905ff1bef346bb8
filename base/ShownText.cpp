#include "ShownText.h"

namespace ShownText {

namespace {

QString shown(const QString &text, bool rich)
{
    QString out;
    out.reserve(text.size());
    int depth = 0; // inside a marked name
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == NameStart) {
            ++depth;
            continue;
        }
        if (c == NameEnd) {
            if (depth > 0)
                --depth;
            continue;
        }
        if (depth > 0) {
            out += c;
            continue;
        }
        if (rich && (c == u'<' || c == u'&')) {
            // a tag or an entity goes as it is, up to its end
            const QChar close = c == u'<' ? u'>' : u';';
            const qsizetype end = text.indexOf(close, i);
            if (end > i) {
                out += text.mid(i, end - i + 1);
                i = end;
                continue;
            }
        }
        out += c.toUpper();
    }
    return out;
}

} // namespace

QString asWritten(const QString &name)
{
    const QString bare = plain(name);
    return bare.isEmpty() ? bare : NameStart + bare + NameEnd;
}

QString plain(const QString &text)
{
    QString out = text;
    out.remove(NameStart);
    out.remove(NameEnd);
    return out;
}

QString inCapitals(const QString &text)
{
    return shown(text, false);
}

QString inCapitalsRich(const QString &text)
{
    return shown(text, true);
}

} // namespace ShownText
