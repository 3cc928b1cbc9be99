#include "elements/model_text.h"

#include <cstring>

#include "circuit/fixed_text.h"
#include "circuit/text.h"

bool model_parameter_list(const char* text, const char* type_word, std::string& list)
{
    list.clear();
    char copy[k_text_size];
    copy_field(copy, view_of(text));
    upper_case(copy);

    char word[k_text_size] = {};
    char rest[k_text_size] = {};
    // A word before "(" is the type word; a bare list or "(" alone checks none.
    if (split_at(copy, word, rest, '(') && std::strcmp(word, type_word) != 0)
        return false;
    list = rest;
    return true;
}

void apply_model_keywords(const std::string& list, std::span<const model_keyword> keywords)
{
    const char* text = list.c_str();
    for (int n = 0;; ++n) {
        const char* start = token_at(text, n);
        if (start == nullptr)
            break;
        // Each token is read on its own, so a value never takes the next token
        // as its scale word.
        char token[k_text_size];
        copy_first_word(start, token);

        char key[k_text_size] = {};
        double number = 0;
        if (!parse_key_value(token, key, number))
            continue;
        for (const model_keyword& keyword : keywords) {
            if (std::strcmp(key, keyword.key) == 0) {
                *keyword.target = number;
                break;
            }
        }
    }
}

bool apply_model_text(const char* text, const char* type_word, std::span<const model_keyword> keywords)
{
    std::string list;
    if (!model_parameter_list(text, type_word, list))
        return false;
    apply_model_keywords(list, keywords);
    return true;
}
