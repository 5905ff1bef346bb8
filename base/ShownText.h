#pragma once

// How a text the program puts together shows a name it quotes. Most texts are
// drawn in capitals; a user's name (an output, a function, a sensor, a keypad
// button, a file, a network) is shown as it was written. The name is marked
// where the text is put together (asWritten), and the place that draws the text
// in capitals upper-cases everything but the marked names (inCapitals); a place
// that draws the text as written drops the marks (plain). The marks are the
// Unicode isolates U+2068 and U+2069, which draw nothing should a text reach the
// screen with them still in.
//
// The capitals are those a label drawn in capitals shows (Font.AllUppercase):
// each character's own capital, one for one, letters outside the BMP included
// ("straße" gives "STRAßE"). This is the one implementation of the rule: the QML
// singleton ShownText (ShownTextQml.h) hands it to the pages, through
// qml/utils/Capitals.js and BasicLabel's markedText.

#include <QString>

namespace ShownText {

inline constexpr QChar NameStart = QChar(0x2068);
inline constexpr QChar NameEnd = QChar(0x2069);

// The name between the marks (marks it holds itself are dropped); "" stays "".
QString asWritten(const QString &name);
// The text without its marks.
QString plain(const QString &text);
// The text in capitals but for its marked names, without the marks.
QString inCapitals(const QString &text);
// The same for rich text: tags (<b>, </font>) and entities (&nbsp;, &#60;) keep
// their letters. A '<' or '&' that starts neither is a character of the text.
QString inCapitalsRich(const QString &text);

} // namespace ShownText
