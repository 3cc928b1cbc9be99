// A fixture for the editor script writer: a circuit record filled by hand with
// terminals, elements, probes, grounds and wires, a scratch folder for the
// script, and readers of what was written.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "elements/elements.h"
#include "script/script_commands.h"
#include "script/script_text.h"
#include "script/script_writer.h"
#include "support/record_tables.h"
#include "support/scratch.h"

// The whole content of a file; in text mode a stored line end reads as "\n".
inline std::string read_file(const std::filesystem::path& path, bool binary = false)
{
    std::ifstream in(path, binary ? std::ios::binary : std::ios::in);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The logical lines of a script: every line continuation removed.
inline std::string unwrap(std::string text)
{
    for (std::size_t at = text.find("_\n  "); at != std::string::npos; at = text.find("_\n  ", at))
        text.erase(at, 4);
    return text;
}

// The bytes one "\n" takes in a file written in text mode on this platform.
inline long stored_newline_bytes()
{
    const std::string path = scratch_path("newline");
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return 1;
    std::fputs("\n", file);
    const long bytes = std::ftell(file);
    std::fclose(file);
    std::filesystem::remove(path);
    return bytes;
}

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_circuit_ = g_circuit;
        saved_item_id_ = next_item_id;
        saved_grid_unit_ = grid_unit;
        circuit_ = std::make_unique<vrn_circuit>("", "");
        circuit_->circuit_dir = dir_.path().string() + "/";
        g_circuit = circuit_.get();
        next_item_id = 0;
        grid_unit = 1;
    }

    void TearDown() override
    {
        if (script_file != nullptr)
            std::fclose(script_file);
        script_file = nullptr;
        script_writes = script_write_state{};
        line_start = 0;
        g_circuit = saved_circuit_;
        circuit_.reset();
        next_item_id = saved_item_id_;
        grid_unit = saved_grid_unit_;
        clear_error();
    }

    // Opens a scratch file as the script being written, at the start of a line;
    // a script still open from an earlier call is closed first, so no handle
    // keeps the scratch folder from being removed.
    void open_script()
    {
        if (script_file != nullptr)
            std::fclose(script_file);
        script_file = std::fopen(dir_.file("out.vbs").string().c_str(), "w");
        ASSERT_NE(script_file, nullptr);
        script_writes = script_write_state{};
        line_start = 0;
    }

    // Closes the script opened by open_script and returns what it holds.
    std::string close_script()
    {
        if (script_file != nullptr) {
            flush_script_buffer();
            std::fclose(script_file);
        }
        script_file = nullptr;
        return read_file(dir_.file("out.vbs"));
    }

    // ---- Record building ----

    // Replaces the record by an empty one with the same script folder.
    void renew_circuit()
    {
        circuit_ = std::make_unique<vrn_circuit>("", "");
        circuit_->circuit_dir = dir_.path().string() + "/";
        g_circuit = circuit_.get();
    }

    void add_terminal(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t node = 1)
    {
        circuit_->terms.append_term(id, node, x, y);
    }

    // Stores an element drawn from terminal t1 to terminal t2 and returns it.
    template <class T>
    T& add_element(std::unique_ptr<T> element, std::int32_t t1, std::int32_t t2)
    {
        T& stored = *element;
        stored.terminal1 = t1;
        stored.terminal2 = t2;
        circuit_->elements.push_back(std::move(element));
        circuit_->element_count = static_cast<std::int32_t>(circuit_->elements.size());
        return stored;
    }

    vrn_resistor& add_resistor(const char* name, double value, std::int32_t t1, std::int32_t t2,
                               const char* model = nullptr)
    {
        return add_element(std::make_unique<vrn_resistor>(name, 1, 0, value, model, 0.0), t1, t2);
    }

    // A source of the kind its name gives, with a source text applied when one is given.
    vrn_source& add_source(const char* name, const char* text, std::int32_t t1, std::int32_t t2)
    {
        vrn_source& source = add_element(std::make_unique<vrn_source>(name, 1, 0, 0.0), t1, t2);
        if (text != nullptr) {
            EXPECT_TRUE(source.parse_model(text)) << text;
        }
        return source;
    }

    // A voltage probe on terminal t turned by angle degrees.
    void add_vprobe(const char* name, std::int32_t t, std::int32_t angle)
    {
        auto probe = std::make_unique<vrn_vprobe>(name, 1, 0);
        probe->terminal1 = t;
        probe->terminal2 = angle;
        append_growing(circuit_->vprobes, std::move(probe));
    }

    // A current probe on the element named source, at its terminals t1 and t2.
    void add_iprobe(const char* name, const char* source, std::int32_t t1, std::int32_t t2)
    {
        auto probe = std::make_unique<vrn_iprobe>(name, source);
        probe->terminal1 = t1;
        probe->terminal2 = t2;
        append_growing(circuit_->iprobes, std::move(probe));
    }

    void add_coupling(const char* name, const char* l1, const char* l2, double k)
    {
        append_growing(circuit_->couplings, std::make_unique<vrn_coupling>(name, l1, l2, k));
    }

    void add_ground(std::int32_t t, std::int32_t angle)
    {
        append_growing(circuit_->ground_terms, terminal_pair{t, angle});
    }

    void add_wire(std::int32_t t1, std::int32_t t2) { circuit_->wire_ends.push_back(terminal_pair{t1, t2}); }

    // Writes the script of the record and returns it, or the empty text when
    // none was written.
    std::string write_script(bool binary = false)
    {
        EXPECT_TRUE(write_editor_script(*circuit_));
        return read_file(dir_.file("VeltrCkt.vbs"), binary);
    }

    scratch_folder dir_{"script"};
    std::unique_ptr<vrn_circuit> circuit_;

private:
    vrn_circuit* saved_circuit_ = nullptr;
    std::int64_t saved_item_id_ = 0;
    std::int32_t saved_grid_unit_ = 1;
};

// A short form of each logical line of a script, for layout expectations, with
// positions turned back into drawing units (grid_unit as written):
//   "Res#3 (20, 0) 90 flip"   a component: name, id, position, angle, flip
//   "ground#1 (0, -10) 0"     a ground symbol
//   "wire#3 (60, 0) (80, 0)"  a wire and its points
//   "3:R=10ohm"               a property change: component id, property, value
// Other lines are kept as they are.
class script_summary {
public:
    explicit script_summary(const std::string& text)
    {
        std::size_t start = 0;
        const std::string lines = unwrap(text);
        while (start < lines.size()) {
            std::size_t end = lines.find('\n', start);
            if (end == std::string::npos)
                end = lines.size();
            entries.push_back(summarise(lines.substr(start, end - start)));
            start = end + 1;
        }
    }

    std::vector<std::string> entries;

private:
    // The text between the first from (after at) and the next to.
    static std::string between(const std::string& line, const std::string& from, const std::string& to,
                               std::size_t at = 0)
    {
        const std::size_t begin = line.find(from, at);
        if (begin == std::string::npos)
            return "?";
        const std::size_t first = begin + from.size();
        const std::size_t last = line.find(to, first);
        return line.substr(first, last == std::string::npos ? std::string::npos : last - first);
    }

    static std::string drawing_units(const std::string& editor)
    {
        const double v = std::strtod(editor.c_str(), nullptr);
        return std::to_string(std::llround(v * grid_unit / 0.00254));
    }

    static std::string position(const std::string& line)
    {
        return "(" + drawing_units(between(line, "\"X:=\", ", ",")) + ", " +
               drawing_units(between(line, "\"Y:=\", ", ",")) + ") " + between(line, "\"Angle:=\", ", ",") +
               (between(line, "\"Flip:=\", ", ")") == "true" ? " flip" : "");
    }

    static std::string summarise(const std::string& line)
    {
        if (line.rfind("oEditor.CreateComponent", 0) == 0)
            return between(line, "\"Name:=\", \"", "\"") + "#" + between(line, "\"Id:=\", \"", "\"") + " " +
                   position(line);
        if (line.rfind("oEditor.CreateGround", 0) == 0)
            return "ground#" + between(line, "\"Id:=\", \"", "\"") + " " + position(line);
        if (line.rfind("oEditor.CreateWire", 0) == 0) {
            std::string out = "wire#" + between(line, "\"Id:=\", \"", "\"");
            for (std::size_t at = line.find("\"("); at != std::string::npos; at = line.find("\"(", at + 1)) {
                const std::string point = between(line, "\"(", ")\"", at);
                const std::size_t comma = point.find(", ");
                out += " (" + drawing_units(point.substr(0, comma)) + ", " +
                       drawing_units(point.substr(comma + 2)) + ")";
            }
            return out;
        }
        if (line.rfind("oEditor.ChangeProperty", 0) == 0)
            return between(between(line, "CompInst@", "\""), ";", "\"") + ":" +
                   between(line, "NAME:ChangedProps\", Array(\"NAME:", "\"") + "=" +
                   between(line, "\"Value:=\", \"", "\"))))");
        return line;
    }
};
