#include "schematic/schematic_scan.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "circuit/file_reading.h"
#include "circuit/text.h"

namespace {

// A character read with fgetc (EOF included) that is white space.
bool is_blank(int c) noexcept
{
    return c != EOF && is_space_char(static_cast<char>(c));
}


}  // namespace

bool word_is(const char* line, int n, const char* keyword) noexcept
{
    const char* word = token_at(line, n);
    if (word == nullptr)
        return false;
    // Compared in one pass, without measuring the keyword first.
    std::size_t i = 0;
    for (; keyword[i] != '\0'; ++i)
        if (word[i] != keyword[i])
            return false;
    return word[i] == '\0' || is_blank(word[i]);
}

bool scan_int(const char*& p, std::int32_t& value, int base) noexcept
{
    if (base == 10) {
        // As strtoll reads it; with word_is's one pass this saves a fifth of
        // the reading of a 1,000,000-terminal drawing (1.44 s before).
        const char* q = p;
        while (is_space_char(*q))
            ++q;
        const bool negative = *q == '-';
        if (*q == '+' || *q == '-')
            ++q;
        if (!is_digit(*q))
            return false;
        // The magnitude stops growing once it is past the int32 range; the
        // digits after it are passed over all the same.
        constexpr std::int64_t k_beyond = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 2;
        std::int64_t magnitude = 0;
        for (; is_digit(*q); ++q)
            magnitude = std::min(magnitude * 10 + (*q - '0'), k_beyond);
        const std::int64_t number = negative ? -magnitude : magnitude;
        if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
            return false;
        value = static_cast<std::int32_t>(number);
        p = q;
        return true;
    }
    errno = 0;
    char* after = nullptr;
    const long long number = std::strtoll(p, &after, base);
    if (after == p || errno == ERANGE || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(number);
    p = after;
    return true;
}

bool scan_number(const char*& p, double& value) noexcept
{
    const char* after = nullptr;
    if (!scan_decimal(p, value, &after))
        return false;
    p = after;
    return true;
}

bool scan_word(const char*& p, std::string& word)
{
    const char* start = p;
    while (is_blank(*start))
        ++start;
    if (*start == '\0')
        return false;
    const char* end = start;
    while (*end != '\0' && !is_blank(*end))
        ++end;
    word = cut_text(std::string_view(start, static_cast<std::size_t>(end - start)));
    p = end;
    return true;
}

bool file_words::fill()
{
    if (!pending_.empty())
        return true;
    // A NUL byte counts as a blank: it cannot stand inside a C text.
    int c = read_char(file_);
    while (c != EOF && (c == '\0' || is_blank(c)))
        c = read_char(file_);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\0' && !is_blank(c)) {
        // Characters beyond k_text_max are still read but dropped, so the tail of a long word does
        // not come back as another word.
        if (pending_.size() < k_text_max)
            pending_.push_back(static_cast<char>(c));
        c = read_char(file_);
    }
    // The delimiter after the word is consumed; line-wise reading resumes at the
    // character after it.
    return true;
}

bool file_words::next_word(std::string& word)
{
    if (!fill())
        return false;
    word.swap(pending_);
    pending_.clear();
    return true;
}

bool file_words::next_int(std::int32_t& value, int base)
{
    if (!fill())
        return false;
    const char* p = pending_.c_str();
    // A refused word stays pending, so next_word can still return it.
    if (!scan_int(p, value, base))
        return false;
    // From "12abc" the value is 12 and "abc" stays for the next call.
    pending_.erase(0, static_cast<std::size_t>(p - pending_.c_str()));
    return true;
}

bool file_words::next_number(double& value)
{
    if (!fill())
        return false;
    const char* p = pending_.c_str();
    if (!scan_number(p, value))
        return false;
    pending_.erase(0, static_cast<std::size_t>(p - pending_.c_str()));
    return true;
}
