#pragma once

#include <string>
#include <vector>

// The companion's JSON documents. Every text in them is valid UTF-8 and has
// its quotes, backslashes and control characters escaped, whatever bytes a
// device sent, so one odd device cannot spoil a script's whole document.

// The shape of the documents; raised when a member changes meaning or goes.
constexpr int kJsonShapeVersion = 1;

// A JSON string: `text` made valid UTF-8, then escaped.
std::string JsonString(const char* text);
// A JSON array of values that are JSON already, one a line.
std::string JsonArray(const std::vector<std::string>& values);

// {"version": N, ...}: a document's members in the order they are added.
class JsonDocument {
public:
    JsonDocument();
    // `value` is JSON already.
    void Add(const char* name, const std::string& value);
    std::string Text() const;

private:
    std::string members_;
};
