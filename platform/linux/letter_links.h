#pragma once

#include <string>

// A folder in the user's home with one link per connected letter, pointing
// at the mounted share, so that "Z" opens in any file manager or terminal.
class LetterLinks {
public:
    explicit LetterLinks(std::string folder);
    static LetterLinks ForCurrentUser(); // ~/Network Drives

    // Points the link of `letter` at `target`, replacing an older link; a
    // file or folder of that name that is not a link is left alone.
    bool Link(char letter, const std::string& target, std::string& reason);
    void Unlink(char letter);
    std::string PathOf(char letter) const;

private:
    std::string folder_;
};
