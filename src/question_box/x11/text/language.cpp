// The question box's yes and no in the user's language, from the C library's locale data.
// The process's own locale is left as it is: the box reads the data through a locale of its own.
#include "question_box/x11/text/text.h"

#include <langinfo.h>
#include <regex.h>

#include <array>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace questionbox {

struct LanguagePatterns {
    std::array<regex_t, 2> expressions{};
    std::array<bool, 2> compiled{};
};

namespace {

// glibc's wide characters are Unicode code points, so they pass as char32_t.
static_assert(sizeof(wchar_t) == sizeof(char32_t), "wchar_t holds UTF-32");

constexpr nl_item wordItems[2] = {YESSTR, NOSTR};
constexpr nl_item expressionItems[2] = {YESEXPR, NOEXPR};

// The locale the calling thread works in while it lives: the multibyte
// conversions and regcomp and regexec take the thread's locale, and the
// program's own (its console texts) stays as it is.
class ThreadLocale {
public:
    explicit ThreadLocale(locale_t locale) : previous_(uselocale(locale)) {}
    ~ThreadLocale() { uselocale(previous_); }
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;

private:
    locale_t previous_;
};

// LC_MESSAGES as the environment sets it, with LC_CTYPE taken from the same
// locale: its words are written in that locale's character set, whatever
// LC_CTYPE the environment names.
locale_t messagesLocale()
{
    const locale_t messages = newlocale(LC_MESSAGES_MASK, "", nullptr);
    if (messages == nullptr) {
        return nullptr;
    }
    const std::string name = nl_langinfo_l(NL_LOCALE_NAME(LC_MESSAGES), messages);
    const locale_t both = newlocale(LC_CTYPE_MASK, name.c_str(), messages);
    if (both == nullptr) {
        freelocale(messages);
    }
    return both;
}

// In the thread's locale; empty for text that is not in its character set.
std::u32string decode(const char* text)
{
    std::mbstate_t state{};
    const char* rest = text;
    const std::size_t length = std::mbsrtowcs(nullptr, &rest, 0, &state);
    if (length == static_cast<std::size_t>(-1)) {
        return {};
    }
    std::vector<wchar_t> wide(length);
    rest = text;
    state = std::mbstate_t{};
    std::mbsrtowcs(wide.data(), &rest, length, &state);
    return {wide.begin(), wide.end()};
}

// In the thread's locale.
bool matches(const regex_t& expression, char32_t character)
{
    char encoded[MB_LEN_MAX + 1];
    std::mbstate_t state{};
    const std::size_t length = std::wcrtomb(encoded, static_cast<wchar_t>(character), &state);
    if (length == static_cast<std::size_t>(-1)) {
        return false;
    }
    encoded[length] = '\0';
    return regexec(&expression, encoded, 0, nullptr, 0) == 0;
}

}  // namespace

void openLanguage(BoxLanguage& language)
{
    language.locale = messagesLocale();
    if (language.locale == nullptr) {
        return;
    }
    const ThreadLocale inLocale(language.locale);
    language.patterns = new LanguagePatterns;
    for (std::size_t button = 0; button < 2; ++button) {
        std::u32string& word = language.words[button];
        word = decode(nl_langinfo_l(wordItems[button], language.locale));
        if (!word.empty()) {
            word[0] = static_cast<char32_t>(towupper_l(static_cast<wint_t>(word[0]), language.locale));
        }
        language.patterns->compiled[button] =
            regcomp(&language.patterns->expressions[button], nl_langinfo_l(expressionItems[button], language.locale),
                    REG_EXTENDED | REG_NOSUB) == 0;
    }
    // One word in the locale's language beside one in English would read worse than both in English.
    if (language.words[0].empty() || language.words[1].empty()) {
        language.words[0].clear();
        language.words[1].clear();
    }
}

void closeLanguage(BoxLanguage& language)
{
    if (language.patterns != nullptr) {
        for (std::size_t button = 0; button < 2; ++button) {
            if (language.patterns->compiled[button]) {
                regfree(&language.patterns->expressions[button]);
            }
        }
        delete language.patterns;
    }
    if (language.locale != nullptr) {
        freelocale(language.locale);
    }
    language = BoxLanguage{};
}

int buttonAnsweredBy(const BoxLanguage& language, char32_t character)
{
    if (character == U'y' || character == U'Y') {
        return 0;
    }
    if (character == U'n' || character == U'N') {
        return 1;
    }
    // Only a character that prints reaches the locale's patterns, which any
    // locale can write: Escape, Return, Tab and space type control
    // characters or a blank, and keep their meaning in every language.
    if (language.locale == nullptr || iswgraph_l(static_cast<wint_t>(character), language.locale) == 0) {
        return -1;
    }
    const ThreadLocale inLocale(language.locale);
    for (std::size_t button = 0; button < 2; ++button) {
        if (language.patterns->compiled[button] && matches(language.patterns->expressions[button], character)) {
            return static_cast<int>(button);
        }
    }
    return -1;
}

ButtonLabel languageLabel(const BoxLanguage& language, int button, bool localWords)
{
    static const char32_t* const english[2] = {U"Yes", U"No"};
    ButtonLabel label;
    const std::u32string& word = language.words[static_cast<std::size_t>(button)];
    label.text = localWords && !word.empty() ? word : english[button];
    for (std::size_t i = 0; i < label.text.size(); ++i) {
        if (buttonAnsweredBy(language, label.text[i]) == button) {
            label.mnemonic = static_cast<int>(i);
            return label;
        }
    }
    // The letter that always answers, in brackets after the word, as
    // Japanese desktops write it: はい(Y).
    label.text += button == 0 ? U"(Y)" : U"(N)";
    label.mnemonic = static_cast<int>(label.text.size()) - 2;
    return label;
}

}  // namespace questionbox
