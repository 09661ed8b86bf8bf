/*
 * Builds JSON as text: JsonString escapes single values, JsonArray joins finished ones, and
 * JsonDocument collects named members that Text wraps in braces.
 */
#include "tools/cli/json_text.h"

#include <cstdio>

#include "tools/cli/utf8_text.h"

std::string JsonString(const char* text)
{
    const std::string valid = ValidUtf8(text);
    std::string json = "\"";
    for (size_t at = 0; at < valid.size();) {
        const char c = valid[at];
        const size_t control = ControlCharacterLength(valid, at);
        if (control > 0) {
            // The last byte is the code point: U+0080..U+009F are 0xC2 and then it.
            const unsigned codePoint = static_cast<unsigned char>(valid[at + control - 1]);
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", codePoint);
            json += escaped;
            at += control;
            continue;
        }
        if (c == '"' || c == '\\') json.push_back('\\');
        json.push_back(c);
        ++at;
    }
    return json + "\"";
}

std::string JsonArray(const std::vector<std::string>& values)
{
    if (values.empty()) return "[]";
    std::string json = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        json += (i == 0 ? "\n    " : ",\n    ") + values[i];
    }
    return json + "\n  ]";
}

JsonDocument::JsonDocument()
{
    // Added first, so "version" leads each document and later members follow a comma.
    Add("version", std::to_string(kJsonShapeVersion));
}

void JsonDocument::Add(const char* name, const std::string& value)
{
    members_ += (members_.empty() ? "\n  " : ",\n  ") + JsonString(name) + ": " + value;
}

std::string JsonDocument::Text() const
{
    // Closes a copy, so members can still be added afterwards.
    return "{" + members_ + "\n}\n";
}
