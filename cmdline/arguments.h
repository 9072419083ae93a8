#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A program's arguments, one option or argument at a time. The programs word their own messages:
// this says only what each word is.
namespace cmdline {

enum class Takes { Nothing, Value };

struct OptionSpec {
    std::string_view name;  // as written: "--port", "-v"
    Takes takes;
};

// What a name is: nothing when it names no option.
using Lookup = std::function<std::optional<Takes>(const std::string &name)>;

// A lookup in a fixed table.
Lookup inTable(std::vector<OptionSpec> options);

struct Rules {
    bool dashDashEndsOptions = true;  // "--" alone: every word after it is an argument
};

struct Token {
    enum Kind {
        Option,         // a known option, with its value when it takes one
        Argument,       // not an option: a command, a file, a negative number such as -1.25
        Unknown,        // looks like an option but is none
        MissingValue,   // an option that takes a value came last
        UnwantedValue,  // --name=value for an option that takes none
    } kind = Argument;
    std::string name;   // the option as written, without "=value"; for an argument, its text
    std::string value;  // the option's value
    std::string text;   // the word as given, "=value" included
};

// Reads options and arguments in any order. An option's value is the rest of its word after "="
// ("--port=COM3", long options only) or else the next word, whatever that looks like.
class Parser
{
public:
    Parser(std::vector<std::string> words, Lookup lookup, Rules rules = {});

    bool done() const { return m_next >= m_words.size(); }
    Token next();  // only while not done()

private:
    Token read();
    void passEndOfOptions();

    std::vector<std::string> m_words;
    Lookup m_lookup;
    Rules m_rules;
    std::size_t m_next = 0;
    bool m_optionsEnded = false;
};

// Whether a word is written as an option: "-x", "--name"; "-" alone and negative numbers
// ("-1.25", "-.5") are not.
bool looksLikeOption(const std::string &word);

// "a,b,,c" split at its commas, empty items kept: ("a", "b", "", "c"); one empty item for "".
std::vector<std::string> commaList(std::string_view text);

} // namespace cmdline
