#include "ui/qt/message_box_look.h"

#include <QMessageBox>

#include "ui/qt/dialog_builder.h"

namespace {

enum class Kind { kHiragana, kKatakana, kKanji, kOther };

constexpr QChar kWordJoiner(0x2060);

Kind KindOf(QChar c)
{
    const char16_t code = c.unicode();
    if (code >= 0x3041 && code <= 0x309F) return Kind::kHiragana;
    // The middle dot between katakana words is a place to break.
    if (code >= 0x30A0 && code <= 0x30FF && code != 0x30FB) return Kind::kKatakana;
    if (c.script() == QChar::Script_Han) return Kind::kKanji;
    return Kind::kOther;
}

// Within a word: a run of one kind, or kanji or katakana followed by the
// kana that inflect them or mark their part in the sentence.
bool OneWord(Kind before, Kind after)
{
    if (before == Kind::kOther || after == Kind::kOther) return false;
    return before == after || after == Kind::kHiragana;
}

bool HasKana(const QString& text)
{
    for (const QChar c : text) {
        const Kind kind = KindOf(c);
        if (kind == Kind::kHiragana || kind == Kind::kKatakana) return true;
    }
    return false;
}

bool NeedsCjkFace(const QString& text)
{
    for (const QChar c : text) {
        if (KindOf(c) != Kind::kOther || c.script() == QChar::Script_Hangul) return true;
    }
    return false;
}

} // namespace

QString KeepJapaneseWordsWhole(const QString& text)
{
    // Chinese has no kana and no spaces: joined, its lines could not break.
    if (!HasKana(text)) return text;
    QString kept;
    kept.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && OneWord(KindOf(text[i - 1]), KindOf(text[i]))) kept += kWordJoiner;
        kept += text[i];
    }
    return kept;
}

void SetMessageText(QMessageBox& box, const QString& text)
{
    box.setTextFormat(Qt::PlainText);
    if (NeedsCjkFace(text)) box.setFont(DialogFont(LoadDialogTemplate("main_dialog")));
    box.setText(KeepJapaneseWordsWhole(text));
}
