// A report's text as it is made, handed on in blocks: a large circuit's report
// need not stand whole in memory (bench/, whole process at 50,000 machine
// elements, against the whole text written at once: peak 88 -> 42 MiB,
// 95 -> 76 ms).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

// Takes a report's text a block at a time.
using report_writer = std::function<void(std::string_view)>;

// The report as it is made: its text so far, handed to the writer in blocks
// of about k_block bytes when there is one; without a writer the text is the
// whole report.
struct report_out {
    static constexpr std::size_t k_block = 64 * 1024;

    std::string text;
    const report_writer* write = nullptr;

    bool streamed() const { return write != nullptr; }
    // Hands the text on once it fills a block.
    void spill()
    {
        if (streamed() && text.size() >= k_block)
            flush();
    }
    void flush()
    {
        if (streamed() && !text.empty()) {
            (*write)(text);
            text.clear();
        }
    }
};

// The whole text make(to) makes of a report.
template <typename Make>
std::string whole_report(Make&& make)
{
    report_out to;
    make(to);
    return std::move(to.text);
}

// The text make(to) makes of a report, handed to write in blocks as it is made.
template <typename Make>
void write_report_in_blocks(const report_writer& write, Make&& make)
{
    report_out to;
    to.write = &write;
    to.text.reserve(2 * report_out::k_block);
    make(to);
    to.flush();
}
