#pragma once

#include <QString>

class QMessageBox;

// A message box's text and font for the script it is written in. Without
// this, a box in Japanese takes the toolkit's default face, whose Japanese
// fallback draws Latin letters monospaced, and its lines break between any
// two kana, a word's last syllable alone on the next line ("くださ / い。").

// `text` as the box shows it: in Japanese (a text with kana), a word joiner
// between the characters of one word, so that lines break only between
// words: at spaces, around punctuation, and where a run of kana that ends
// a phrase meets the kanji or katakana of the next. Unchanged otherwise.
QString KeepJapaneseWordsWhole(const QString& text);

// Sets `text` on `box` as plain text, in the main window's own font where
// the text is in a script that needs a CJK face (its fallback faces are the
// window's); other boxes keep the toolkit's font.
void SetMessageText(QMessageBox& box, const QString& text);
