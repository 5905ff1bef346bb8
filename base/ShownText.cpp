#include "ShownText.h"

namespace ShownText {

namespace {

bool isMark(QChar c)
{
    return c == NameStart || c == NameEnd;
}

bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// The length of the tag ("<b>", "</font>", "<br/>") or entity ("&nbsp;", "&#60;")
// that starts at text[i], 0 when none does. Neither runs across a mark, so the
// marks of a name after a lone '<' or '&' are still read as marks.
qsizetype markupAt(const QString &text, qsizetype i)
{
    const qsizetype n = text.size();
    qsizetype j = i + 1;
    if (text.at(i) == u'<') {
        if (j >= n)
            return 0;
        const QChar first = text.at(j);
        if (!(first == u'/' || first == u'!' || (first.unicode() < 0x80 && first.isLetter())))
            return 0;
        for (; j < n; ++j) {
            const QChar c = text.at(j);
            if (c == u'>')
                return j - i + 1;
            if (c == u'<' || isMark(c))
                return 0;
        }
        return 0;
    }
    if (j < n && text.at(j) == u'#')
        ++j;
    const qsizetype start = j;
    while (j < n && isAsciiLetterOrDigit(text.at(j)))
        ++j;
    return j > start && j < n && text.at(j) == u';' ? j - i + 1 : 0;
}

// The capital of each character, one for one, as Font.AllUppercase draws it; a
// surrogate pair is one character.
void appendCapitals(QString &out, QChar c, QChar next, qsizetype &i)
{
    if (c.isHighSurrogate() && next.isLowSurrogate()) {
        const char32_t upper = QChar::toUpper(QChar::surrogateToUcs4(c, next));
        if (QChar::requiresSurrogates(upper)) {
            out += QChar(QChar::highSurrogate(upper));
            out += QChar(QChar::lowSurrogate(upper));
        } else {
            out += QChar(char16_t(upper));
        }
        ++i;
        return;
    }
    out += c.toUpper();
}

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
            if (const qsizetype length = markupAt(text, i)) {
                out += QStringView(text).mid(i, length);
                i += length - 1;
                continue;
            }
        }
        appendCapitals(out, c, i + 1 < text.size() ? text.at(i + 1) : QChar(), i);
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
