// One table of texts for the rule of capitals, read by both of its callers: the
// back end's C++ (tests/logic/tst_logic_texts.cpp evaluates this file) and the
// pages' QML (tests/qml/tst_shell_rules.qml imports it). A name is marked with
// U+2068 ... U+2069 (asWritten); `shown` is what a text drawn in capitals shows:
// each character's own capital (as a label in capitals draws it), the marked
// names as written, no marks left.

var shownCases = [
    { tag: "a name among words", rich: false,
      text: "Данный вход занят: \u2068Мой датчик\u2069\n\nизменения не будут сохранены",
      shown: "ДАННЫЙ ВХОД ЗАНЯТ: Мой датчик\n\nИЗМЕНЕНИЯ НЕ БУДУТ СОХРАНЕНЫ" },
    { tag: "two names", rich: false,
      text: "ВЫХОД - '\u2068Fan\u2069', \nСчетчик - '\u2068laps\u2069'",
      shown: "ВЫХОД - 'Fan', \nСЧЕТЧИК - 'laps'" },
    { tag: "an unmarked name is a word of the program's", rich: false,
      text: "Успешно экспортирован лог\n/home/racer/a.csv",
      shown: "УСПЕШНО ЭКСПОРТИРОВАН ЛОГ\n/HOME/RACER/A.CSV" },
    { tag: "an unclosed mark keeps the rest as written", rich: false,
      text: "a \u2068bc", shown: "A bc" },
    { tag: "a stray closing mark is dropped", rich: false,
      text: "a\u2069b", shown: "AB" },
    // one capital for one letter: the sharp s has none of its own
    { tag: "straße", rich: false,
      text: "straße \u2068straße\u2069", shown: "STRAßE straße" },
    // DESERET SMALL LETTER LONG I (U+10428), capital U+10400: one letter, two UTF-16 units
    { tag: "a letter outside the BMP", rich: false,
      text: "\uD801\uDC28x \u2068\uD801\uDC28\u2069", shown: "\uD801\uDC00X \uD801\uDC28" },
    { tag: "plain: < and > are words", rich: false,
      text: "если < 8.00, если > 12 &amp;", shown: "ЕСЛИ < 8.00, ЕСЛИ > 12 &AMP;" },
    { tag: "rich: tags and entities keep their letters", rich: true,
      text: "Активна<br><font color='#909090'>&nbsp;И </font>[\u2068&lt;i&gt; мой\u2069]&#60;",
      shown: "АКТИВНА<br><font color='#909090'>&nbsp;И </font>[&lt;i&gt; мой]&#60;" },
    { tag: "rich: a lone < before a name", rich: true,
      text: "если < 8 \u2068Мой\u2069 > 5", shown: "ЕСЛИ < 8 Мой > 5" },
    { tag: "rich: a lone & before a name", rich: true,
      text: "a & b \u2068Фары\u2069; c", shown: "A & B Фары; C" },
    { tag: "rich: an unclosed tag before a name", rich: true,
      text: "<b \u2068x>y\u2069 z", shown: "<B x>y Z" },
    { tag: "rich: a lone ampersand", rich: true, text: "a & b", shown: "A & B" }
]

var writtenCases = [
    { tag: "a name", name: "Мой датчик", written: "\u2068Мой датчик\u2069" },
    { tag: "an empty name leaves no marks", name: "", written: "" },
    { tag: "marks inside a name are its own", name: "a\u2069b\u2068c", written: "\u2068abc\u2069" },
    { tag: "a name of marks only", name: "\u2068\u2069", written: "" }
]
