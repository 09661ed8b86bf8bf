#pragma once

#include <iconv.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

// The commands write UTF-8 through the C streams. A terminal or a reader in
// a locale of another character set (ja_JP.EUC-JP, de_DE.ISO-8859-1) takes
// its own bytes, so there the streams are converted on their way out.

// UTF-8 into one character set, piece by piece: a character cut off at the
// end of a piece waits for the rest of it in the next, and a character the
// set cannot show becomes '?'.
class CharsetConverter {
public:
    // False from Works() when the system cannot convert into `charset`.
    explicit CharsetConverter(const char* charset);
    ~CharsetConverter();
    CharsetConverter(const CharsetConverter&) = delete;
    CharsetConverter& operator=(const CharsetConverter&) = delete;

    bool Works() const;
    std::string Convert(const char* utf8, size_t size);
    // What ends the text: a shift back to the set's first state, and a '?'
    // for a character that was never finished.
    std::string Finish();

private:
    void ConvertPending(std::string& out, bool atEnd);

    iconv_t iconv_;
    std::string pending_;
};

// The whole of `utf8` in `charset`.
std::string TextInCharset(const std::string& utf8, const char* charset);

// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG) when it is
// one that UTF-8 must be converted into: empty under UTF-8, in the C locale,
// and where the locale is not installed, whose bytes are taken as written.
std::string LocaleCharsetToConvertInto();

// Whether the command line asks for a JSON document on standard output,
// which stays UTF-8 in every locale: JSON is read by programs, and UTF-8
// is the only encoding they may expect of it.
bool WritesJsonDocument(int argc, const char* const* argv);

// While it lives, stderr and (with `standardOutputToo`) stdout write in
// `charset`; they keep their buffering (standard error unbuffered).
// Nothing changes for an empty charset, or one the system cannot convert
// into.
class LocaleOutput {
public:
    LocaleOutput(const std::string& charset, bool standardOutputToo);
    ~LocaleOutput();
    LocaleOutput(const LocaleOutput&) = delete;
    LocaleOutput& operator=(const LocaleOutput&) = delete;

    struct Stream;

private:
    std::unique_ptr<Stream> out_;
    std::unique_ptr<Stream> err_;
};
