// A stand-in for netsh's firewall commands, for checking a setup program
// under wine, whose own netsh accepts every command and keeps nothing. It
// keeps the rules it is given, one line each ("name=... dir=in ..."), in
// the file that LUMORA_NETSH_RULES names:
//   netsh advfirewall firewall add rule name="N" ...    adds the line
//   netsh advfirewall firewall delete rule name="N"     removes N's lines
//   netsh advfirewall firewall show rule name="N"       prints N's lines
// Exit status 1 when nothing matched or the command is not one of these.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kPrefix = "advfirewall firewall ";

// The command line after the program's own name.
std::string Arguments()
{
    std::string line = GetCommandLineA();
    size_t end = 0;
    if (!line.empty() && line[0] == '"') {
        end = line.find('"', 1);
        end = end == std::string::npos ? line.size() : end + 1;
    } else {
        end = line.find(' ');
        if (end == std::string::npos) end = line.size();
    }
    while (end < line.size() && line[end] == ' ') ++end;
    return line.substr(end);
}

std::vector<std::string> ReadRules(const char* path)
{
    std::vector<std::string> rules;
    std::ifstream in(path, std::ios::binary);
    for (std::string rule; std::getline(in, rule);) {
        if (!rule.empty()) rules.push_back(rule);
    }
    return rules;
}

bool WriteRules(const char* path, const std::vector<std::string>& rules)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& rule : rules) out << rule << '\n';
    return static_cast<bool>(out);
}

bool NamedBy(const std::string& rule, const std::string& name)
{
    return rule.compare(0, name.size(), name) == 0 && (rule.size() == name.size() || rule[name.size()] == ' ');
}

} // namespace

int main()
{
    const char* path = std::getenv("LUMORA_NETSH_RULES");
    const std::string arguments = Arguments();
    if (path == nullptr || arguments.compare(0, std::strlen(kPrefix), kPrefix) != 0) return 1;
    const std::string command = arguments.substr(std::strlen(kPrefix));
    std::vector<std::string> rules = ReadRules(path);
    const auto after = [&command](const char* verb) {
        const std::string word = std::string(verb) + " rule ";
        return command.compare(0, word.size(), word) == 0 ? command.substr(word.size()) : std::string();
    };
    if (const std::string rule = after("add"); !rule.empty()) {
        rules.push_back(rule);
        return WriteRules(path, rules) ? 0 : 1;
    }
    if (const std::string name = after("delete"); !name.empty()) {
        std::vector<std::string> kept;
        for (const std::string& rule : rules) {
            if (!NamedBy(rule, name)) kept.push_back(rule);
        }
        const bool matched = kept.size() != rules.size();
        return WriteRules(path, kept) && matched ? 0 : 1;
    }
    if (const std::string name = after("show"); !name.empty()) {
        int shown = 0;
        for (const std::string& rule : rules) {
            if (NamedBy(rule, name)) {
                std::printf("%s\n", rule.c_str());
                ++shown;
            }
        }
        return shown > 0 ? 0 : 1;
    }
    return 1;
}
