// Checks of what vrn-import writes from an imported circuit, read back as the
// programs that take it read it: the SPICE deck as a simulator reads its lines,
// the graph as a DOT reader tokenizes and parses it, the picture as an XML
// parser does, the table as CSV. Each check gives what is wrong, or an empty
// text when nothing is. The fuzz targets check every output they make, and the
// replay test of tests/fuzz runs them on every stored input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The longest attribute value the picture may hold: XML parsers refuse longer
// values unless told to take them (10,000,000 characters, the limit of a
// single text that xmllint and the SVG renderer's parser keep by default).
// The picture's writer keeps far below it by splitting a curve into paths of
// at most k_path_points points (waveforms.h), which the check is given.
constexpr std::size_t k_xml_attribute_limit = 10'000'000;

// A SPICE deck as `ngspice -b` reads it. Every line ends with a line feed and
// holds printable ASCII only; the first line is the title; no line starts a
// continuation ("+") or a comment that is run as a command ("*#"); the circuit
// part holds comments, element lines and the known cards (.model, .options,
// .tran, .ic, .param), then one .control block of plain commands, closed by
// .endc, then .end as the last line; parentheses and braces balance on every
// line; no element line holds a quote, a backslash or an inline comment
// (";", "$"); element names are unique ignoring case, each a letter of an
// element kind and then letters, digits and "_"; and there are from
// min_elements to max_elements element lines (a name that split or joined
// lines shows as a different count).
std::string deck_fault(std::string_view deck, std::size_t min_elements, std::size_t max_elements);

// What a DOT reader makes of a graph: the fault (empty when it parses), and
// the graph's node and edge statements.
struct dot_reading {
    std::string fault;
    std::size_t nodes = 0;
    std::size_t edges = 0;
};

// Tokenizes and parses text as one DOT graph ("digraph" or "graph", an optional
// name, its statements in braces, nothing after them): the whole text valid
// UTF-8, no control character but line feeds between tokens, every quoted
// string closed on its line with only the escapes \" \\ \n \l \r, braces and
// brackets balanced, the graph's edge operator only, no comments or HTML
// strings, and every statement one of the grammar's.
dot_reading read_dot(std::string_view text);

// Checks text as a well-formed XML document with an <svg> root: an optional
// declaration, then one element, then white space only; start and end tags
// nest and match, attribute values quoted and unique in their tag, "&" only in
// a known entity or character reference, no "<" in text or attribute values,
// no "]]>" in text, valid UTF-8, no control character but tab, line feed and
// carriage return (and none of them in attribute values), every attribute
// value at most k_xml_attribute_limit characters, no path or polyline of more
// than max_path_points points, and no number of a geometry attribute written
// as infinite or not a number.
std::string svg_fault(std::string_view text, std::size_t max_path_points);

// The columns of a waveform table: each axis' abscissa column, then one per
// waveform on it; and its rows below the header.
struct csv_layout {
    std::size_t columns = 0;
    std::vector<std::size_t> abscissae;  // the abscissa columns, by index
    std::size_t rows = 0;
};

// Checks text as CSV of that layout: rows end with a line feed, quoted fields
// are closed with their quotes doubled, every row has the header's cells and
// one at least that is not empty, and every cell below the header is empty or
// reads whole as a finite number. An abscissa column rises (never goes down)
// and ends, if it does, with empty cells only (an axis of fewer samples); a
// waveform column is empty where its abscissa is and may be empty elsewhere
// (past the part shown, a sample that overflowed).
std::string csv_fault(std::string_view text, const csv_layout& layout);
