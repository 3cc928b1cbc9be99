// Circuits far larger than a hand-written file, imported through the host's
// functions: the record holds what the circuit holds, so they fit a 32-bit
// process beside a field model.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuits.h"
#include "support/scratch.h"
#include "vrncircuit/vrncircuit.h"

namespace {

struct large_case {
    circuit_shape shape;
    std::int32_t elements;
};

TEST(LargeCircuit, ImportsWithEveryLoopAndItsEntries)
{
    // A 200,000-element ladder: 100,000 links, each with a three-element loop.
    // The machine shape: many windings whose loops all climb one spine.
    for (const large_case& c :
         {large_case{circuit_shape::ladder, 200000}, large_case{circuit_shape::machine, 20000}}) {
        SCOPED_TRACE(shape_name(c.shape));
        const generated_circuit circuit = make_circuit(c.shape, c.elements);
        scratch_folder dir("large");
        const std::string path = dir.write("circuit.spi", circuit.netlist);

        std::vector<winding_record> records(circuit.windings.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            std::memset(&records[i], 0, sizeof records[i]);
            std::strcpy(records[i].name, circuit.windings[i].c_str());
        }
        InitializeWinding(records.data(), static_cast<std::int32_t>(records.size()));
        char error[512] = {};
        ASSERT_TRUE(ImportCircuit(path.c_str(), error)) << error;

        const vrn_circuit& record = *g_circuit;
        EXPECT_EQ(record.element_count, circuit.elements);
        EXPECT_EQ(record.winding_element_count, static_cast<std::int32_t>(circuit.windings.size()));
        ASSERT_EQ(record.loop_count, record.element_count - record.node_count + 1);
        ASSERT_EQ(record.loop_matrix.size(), static_cast<std::size_t>(record.loop_count));
        // Every row is a closed loop: its entries sum to zero at every node, and
        // each entry is the one the accessor gives.
        std::vector<std::int32_t> sums(static_cast<std::size_t>(record.node_count), 0);
        for (std::size_t r = 0; r < record.loop_matrix.size(); ++r) {
            const auto row = record.loop_matrix.row(r);
            ASSERT_GE(row.size(), 2u) << "row " << r;
            for (const loop_term& t : row) {
                const incidence_column ends = record.incidence.column(t.element);
                if (ends.plus != ends.minus) {
                    sums[static_cast<std::size_t>(ends.plus)] += t.sign;
                    sums[static_cast<std::size_t>(ends.minus)] -= t.sign;
                }
                EXPECT_EQ(record.loop_entry(static_cast<std::int32_t>(r), t.element), t.sign);
            }
            for (const loop_term& t : row) {
                const incidence_column ends = record.incidence.column(t.element);
                ASSERT_EQ(sums[static_cast<std::size_t>(ends.plus)], 0) << "row " << r;
                ASSERT_EQ(sums[static_cast<std::size_t>(ends.minus)], 0) << "row " << r;
            }
        }
        std::int32_t links = 0;
        for (const std::int32_t flag : record.tree_flags)
            links += flag == 1 ? 0 : 1;
        EXPECT_EQ(links, record.loop_count);
        if (c.shape == circuit_shape::ladder) {
            EXPECT_EQ(record.loop_count, 100000);
            EXPECT_EQ(record.loop_matrix.nonzeros(), 3u * 100000u - 1u);
        }
        ClearMemory(nullptr, nullptr);
    }
}

}  // namespace
