#include "tools/cli/locale_output_posix.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>

namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1); // NOLINT(performance-no-int-to-ptr): iconv's own mark

// The length of the UTF-8 sequence a byte starts; 1 for a byte that starts none.
size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

bool WriteAll(int descriptor, const char* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(descriptor, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

CharsetConverter::CharsetConverter(const char* charset) : iconv_(iconv_open(charset, "UTF-8")) {}

CharsetConverter::~CharsetConverter()
{
    if (Works()) iconv_close(iconv_);
}

bool CharsetConverter::Works() const
{
    return iconv_ != kNoConversion;
}

std::string CharsetConverter::Convert(const char* utf8, size_t size)
{
    pending_.append(utf8, size);
    std::string out;
    ConvertPending(out, false);
    return out;
}

std::string CharsetConverter::Finish()
{
    std::string out;
    ConvertPending(out, true);
    char buffer[16];
    char* to = buffer;
    size_t room = sizeof buffer;
    iconv(iconv_, nullptr, nullptr, &to, &room);
    out.append(buffer, static_cast<size_t>(to - buffer));
    return out;
}

void CharsetConverter::ConvertPending(std::string& out, bool atEnd)
{
    size_t at = 0;
    while (at < pending_.size()) {
        char buffer[1024];
        char* in = &pending_[at];
        size_t left = pending_.size() - at;
        char* to = buffer;
        size_t room = sizeof buffer;
        const size_t converted = iconv(iconv_, &in, &left, &to, &room);
        const int error = errno;
        out.append(buffer, static_cast<size_t>(to - buffer));
        at = pending_.size() - left;
        if (converted != static_cast<size_t>(-1)) break;
        if (error == E2BIG) continue;
        if (error == EINVAL && !atEnd) break; // the rest of the character comes with the next piece
        // A character the set lacks, or one never finished.
        out += '?';
        at += std::min(SequenceLength(static_cast<unsigned char>(pending_[at])), pending_.size() - at);
    }
    pending_.erase(0, at);
}

std::string TextInCharset(const std::string& utf8, const char* charset)
{
    CharsetConverter converter(charset);
    if (!converter.Works()) return utf8;
    std::string text = converter.Convert(utf8.data(), utf8.size());
    return text + converter.Finish();
}

std::string LocaleCharsetToConvertInto()
{
    // The user's character type for a moment, then the C locale's again: the
    // commands keep the C locale's rules. (newlocale would not touch the
    // process's locale, but glibc's loses its search path under LOCPATH.)
    const char* const kept = std::setlocale(LC_CTYPE, nullptr);
    const std::string previous = kept != nullptr ? kept : "C";
    if (std::setlocale(LC_CTYPE, "") == nullptr) return {};
    std::string charset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, previous.c_str());
    // The C locale's ASCII is a default rather than a choice: its bytes pass
    // as they did.
    if (charset == "UTF-8" || charset == "ANSI_X3.4-1968") return {};
    return charset;
}

struct LocaleOutput::Stream {
    Stream(FILE** standardStream, const std::string& charset)
        : slot(standardStream),
          original(*standardStream),
          descriptor(fileno(*standardStream)),
          converter(charset.c_str())
    {}

    FILE** slot;
    FILE* original;
    int descriptor;
    CharsetConverter converter;
    FILE* converted = nullptr;
};

namespace {

ssize_t WriteConverted(void* cookie, const char* bytes, size_t size)
{
    auto* stream = static_cast<LocaleOutput::Stream*>(cookie);
    const std::string text = stream->converter.Convert(bytes, size);
    return WriteAll(stream->descriptor, text.data(), text.size()) ? static_cast<ssize_t>(size) : -1;
}

int CloseConverted(void* cookie)
{
    auto* stream = static_cast<LocaleOutput::Stream*>(cookie);
    const std::string text = stream->converter.Finish();
    return WriteAll(stream->descriptor, text.data(), text.size()) ? 0 : -1;
}

// `*slot` (stdout or stderr) writing in `charset` through a stream of ours.
std::unique_ptr<LocaleOutput::Stream> Converted(FILE** slot, const std::string& charset, int buffering)
{
    auto stream = std::make_unique<LocaleOutput::Stream>(slot, charset);
    if (!stream->converter.Works() || stream->descriptor < 0) return nullptr;
    cookie_io_functions_t functions{};
    functions.write = WriteConverted;
    functions.close = CloseConverted;
    stream->converted = fopencookie(stream.get(), "w", functions);
    if (stream->converted == nullptr) return nullptr;
    std::setvbuf(stream->converted, nullptr, buffering, BUFSIZ);
    std::fflush(stream->original);
    *slot = stream->converted;
    return stream;
}

void PutBack(const std::unique_ptr<LocaleOutput::Stream>& stream)
{
    if (stream == nullptr) return;
    *stream->slot = stream->original;
    std::fclose(stream->converted);
}

} // namespace

bool WritesJsonDocument(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) return true;
    }
    return false;
}

LocaleOutput::LocaleOutput(const std::string& charset, bool standardOutputToo)
{
    if (charset.empty()) return;
    if (standardOutputToo) out_ = Converted(&stdout, charset, isatty(STDOUT_FILENO) != 0 ? _IOLBF : _IOFBF);
    err_ = Converted(&stderr, charset, _IONBF);
}

LocaleOutput::~LocaleOutput()
{
    PutBack(out_);
    PutBack(err_);
}
