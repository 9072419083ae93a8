/*
 * Splits a command line into tokens, one per call, asking a lookup function whether a name is an
 * option and takes a value. Errors come back as token kinds, so the caller words the message and
 * decides whether to go on. The position only moves forward, and the end-of-options mark is passed
 * over ahead of time, which keeps done() right between calls.
 */
#include "cmdline/arguments.h"

#include <cctype>
#include <utility>

namespace cmdline {

Lookup inTable(std::vector<OptionSpec> options)
{
    // The lambda owns the table, but the names in it are views: their text must outlive the
    // lookup.
    return [options = std::move(options)](const std::string &name) -> std::optional<Takes> {
        for (const OptionSpec &o : options) {
            if (o.name == name)
                return o.takes;
        }
        return std::nullopt;
    };
}

bool looksLikeOption(const std::string &word)
{
    if (word.size() < 2 || word[0] != '-')
        return false;
    // The cast matters: isdigit() is undefined for a negative char, as a UTF-8 byte can be.
    return !(std::isdigit(static_cast<unsigned char>(word[1])) || word[1] == '.');
}

Parser::Parser(std::vector<std::string> words, Lookup lookup, Rules rules)
    : m_words(std::move(words)), m_lookup(std::move(lookup)), m_rules(rules)
{
    // Done here too, so that a command line of "--" alone is done() at once.
    passEndOfOptions();
}

void Parser::passEndOfOptions()
{
    if (m_rules.dashDashEndsOptions && !m_optionsEnded && !done() && m_words[m_next] == "--") {
        m_optionsEnded = true;
        ++m_next;
    }
}

Token Parser::next()
{
    Token t = read();
    passEndOfOptions();
    return t;
}

Token Parser::read()
{
    Token t;
    t.text = m_words[m_next++];
    if (m_optionsEnded || !looksLikeOption(t.text)) {
        t.kind = Token::Argument;
        t.name = t.text;
        return t;
    }
    t.name = t.text;
    bool inlineValue = false;
    // Only long options split at "=": "-p=3" is looked up whole.
    if (const std::size_t eq = t.name.find('='); eq != std::string::npos && t.name.rfind("--", 0) == 0) {
        t.value = t.name.substr(eq + 1);
        t.name.resize(eq);
        inlineValue = true;
    }
    const std::optional<Takes> takes = m_lookup(t.name);
    if (!takes) {
        t.kind = Token::Unknown;
    } else if (*takes == Takes::Value && !inlineValue) {
        if (done()) {
            t.kind = Token::MissingValue;
        } else {
            t.kind = Token::Option;
            // Taken unseen: in "--port --" the "--" becomes the value and does not end the
            // options.
            t.value = m_words[m_next++];
        }
    } else if (*takes == Takes::Nothing && inlineValue) {
        t.kind = Token::UnwantedValue;
    } else {
        t.kind = Token::Option;
    }
    return t;
}

std::vector<std::string> commaList(std::string_view text)
{
    std::vector<std::string> items;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        items.emplace_back(text.substr(from, comma == std::string_view::npos ? comma : comma - from));
        if (comma == std::string_view::npos)
            return items;
        // After a trailing comma `from` equals the size, which substr() allows: "a," gives "a" and
        // "".
        from = comma + 1;
    }
}

} // namespace cmdline
