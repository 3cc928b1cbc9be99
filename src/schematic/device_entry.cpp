/*
 * Reads a device entry in two steps: read_device_line takes the header fields and resets the
 * per-entry values, then read_device_body adds the terminals and settings. The second step
 * searches the line stored by the first, so the order matters. Terminals come from that line or
 * from a body in which each keyword selects what is read next. The caller's entry is reused, and a
 * field that cannot be read generally keeps what it held.
 */
#include "schematic/device_entry.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "circuit/error_text.h"
#include "circuit/fixed_text.h"
#include "circuit/text.h"
#include "schematic/schematic_scan.h"

namespace {

struct type_word {
    const char* word;
    device_type type;
};

// Case matters: "VSource" has a capital S but "Vswitch" does not, so "VSwitch" comes out as
// unsupported.
constexpr type_word k_type_words[] = {
    {"Resistor", device_type::resistor},   {"Inductor", device_type::inductor},
    {"Capacitor", device_type::capacitor}, {"Diode", device_type::diode},
    {"VSource", device_type::vsource},     {"ISource", device_type::isource},
    {"Vswitch", device_type::vswitch},     {"Iswitch", device_type::iswitch},
    {"VCCS", device_type::vccs},           {"IProbe", device_type::iprobe},
    {"VProbe", device_type::vprobe},       {"Mutual", device_type::mutual},
    {"Ground", device_type::ground},       {"Label", device_type::label},
};

constexpr const char k_end_word[] = "E_DEVICE";

// Reads the body words of one entry; remembers when the entry has ended.
class body_reader {
public:
    body_reader(std::FILE* file, device_entry& entry) noexcept : words_(file), entry_(entry) {}

    void read();

private:
    // The next word as an argument; false at the end of the file or when the
    // word closes the entry.
    bool argument(std::string& word);
    void read_terminals();
    void read_control(std::int32_t& terminal);
    void read_waveform();

    file_words words_;
    device_entry& entry_;
    // Set once argument() has consumed "E_DEVICE" or met the end of the file. The closing word is
    // gone by then, so without this flag read() would run on into the next entry.
    bool ended_ = false;
};

bool body_reader::argument(std::string& word)
{
    if (ended_ || !words_.next_word(word)) {
        ended_ = true;
        return false;
    }
    if (word == k_end_word) {
        ended_ = true;
        return false;
    }
    return true;
}

void body_reader::read_terminals()
{
    std::int32_t count = 0;
    if (!words_.next_int(count))
        return;
    entry_.terminal_count = count;
    if (!words_.next_int(entry_.terminal1))
        return;
    // With a count of 1, terminal2 is left alone and still holds the angle taken from the device
    // line; a second id replaces it.
    if (count == 2)
        (void)words_.next_int(entry_.terminal2);
}

void body_reader::read_control(std::int32_t& terminal)
{
    // A terminal name and a pin number come before the terminal id; neither is used.
    std::string word;
    std::int32_t pin = 0;
    if (!argument(word) || !words_.next_int(pin, 0))
        return;
    (void)words_.next_int(terminal);
}

// Builds the waveform text from a keyword, a word that is dropped, a count and that many numbers.
// "SIN x 3 0 5 60 y" gives "SIN(0 5 60 )", each number bringing its own trailing space. The text
// goes into model_text, the field "Model" also sets, so the later of the two in a body wins.
void body_reader::read_waveform()
{
    std::string keyword;
    if (!argument(keyword))
        return;
    std::string& text = entry_.model_text;
    text = keyword;
    text += '(';
    std::string word;
    std::int32_t count = 0;
    bool complete = argument(word) && words_.next_int(count);
    // The values end early at a word that is not a number, so that a count
    // larger than the values given reads no further than them.
    for (std::int32_t i = 0; complete && i < count; ++i) {
        double number = 0;
        if (!words_.next_number(number)) {
            complete = false;
            break;
        }
        append_text(text, "%.16G ", number);
    }
    text += ')';
    // One more word closes the waveform; it is not used.
    if (complete)
        (void)argument(word);
}

void body_reader::read()
{
    std::string word;
    // ended_ is tested before the next word is taken, so nothing past the entry is consumed. A
    // word that matches no keyword is skipped by itself, and whatever follows it is looked at as a
    // keyword in turn.
    while (!ended_ && words_.next_word(word)) {
        if (word == k_end_word)
            return;
        std::string argument_word;
        double number = 0;
        if (word == "B_TERMS") {
            read_terminals();
        } else if (word == "Value") {
            // Read into a local first, so a failed read keeps the default set by read_device_line.
            if (words_.next_number(number))
                entry_.value = number;
        } else if (word == "IC") {
            if (words_.next_number(number))
                entry_.second_value = number;
        } else if (word == "IS") {
            // Shares second_value with "IC": "Y" gives 1 and any other word 0.
            if (argument(argument_word))
                entry_.second_value = argument_word == "Y" ? 1 : 0;
        } else if (word == "Model") {
            if (argument(argument_word))
                entry_.model_text = argument_word;
        } else if (word == "L1") {
            if (argument(argument_word))
                entry_.inductor1 = argument_word;
        } else if (word == "L2") {
            if (argument(argument_word))
                entry_.inductor2 = argument_word;
        } else if (word == "TRM1") {
            read_control(entry_.control1);
        } else if (word == "TRM2") {
            read_control(entry_.control2);
        } else if (word == "VSRCE") {
            if (argument(argument_word))
                entry_.control_source = source_name_for(argument_word);
        } else if (word == "TRAN") {
            read_waveform();
        }
    }
}

// The terminal ids of a one-line entry, after the word "Terms" at terms.
void read_line_terminals(const char* terms, device_entry& entry) noexcept
{
    // The ids start past the word and one separator; a line that ends right
    // after the word has none.
    entry.terminal_count = 0;
    // Five is the length of "Terms". For "Terms 4 7" the scan starts at the 4 and gives terminal1
    // 4, terminal2 7 and a count of 2.
    const char* p = terms + 5;
    if (*p == '\0')
        return;
    ++p;
    std::int32_t first = 0;
    std::int32_t second = 0;
    if (!scan_int(p, first))
        return;
    entry.terminal1 = first;
    entry.terminal_count = 1;
    // The count rises only after an id has been read, so "Terms 4" ends with a count of 1 and
    // terminal2 unchanged.
    if (!scan_int(p, second))
        return;
    entry.terminal2 = second;
    entry.terminal_count = 2;
}

}  // namespace

device_type device_type_of(const std::string& word) noexcept
{
    for (const type_word& known : k_type_words)
        if (word == known.word)
            return known.type;
    return device_type::unsupported;
}

std::string source_name_for(const std::string& word)
{
    // "1" becomes "V1" and "vs" stays as it is; an empty word gives "V".
    if (!word.empty() && (word[0] == 'V' || word[0] == 'v'))
        return cut_text(word);
    return cut_text("V" + word);
}

bool read_device_line(const char* line, device_entry& entry)
{
    if (line == nullptr || !word_is(line, 0, "B_DEVICE"))
        return false;
    const char* p = token_at(line, 1);
    if (p == nullptr)
        return false;
    std::string type;
    std::string name;
    std::int32_t number = 0;
    std::int32_t angle = 0;
    // All three go into locals, so a line that lacks one leaves entry untouched. The number must
    // be present but is not stored.
    if (!scan_word(p, type) || !scan_int(p, number) || !scan_word(p, name))
        return false;
    // The angle is optional; without it terminal2 keeps the value of the entry before.
    if (scan_int(p, angle))
        entry.terminal2 = angle;

    entry.line = line;
    entry.type = device_type_of(type);
    entry.type_word = std::move(type);
    entry.name = std::move(name);
    // Depends on the type assigned above. A "Value" in the body later replaces this default.
    entry.value = entry.type == device_type::diode ? 1 : 0;
    entry.second_value = 0;
    entry.model_text.clear();
    entry.control_source.clear();
    return true;
}

void read_device_body(std::FILE* file, device_entry& entry)
{
    const char* from = token_at(entry.line.c_str(), 1);
    const char* terms = from != nullptr ? std::strstr(from, "Terms") : nullptr;
    if (terms != nullptr) {
        read_line_terminals(terms, entry);
        return;
    }
    body_reader(file, entry).read();
}
