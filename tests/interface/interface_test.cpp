// The ten exported functions, called as the host calls them, on circuits built
// by hand and on one small netlist.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/error_text.h"
#include "elements/element.h"
#include "elements/probes.h"
#include "interface/host_arrays.h"
#include "support/counting_allocator.h"
#include "support/host_records.h"
#include "support/scratch.h"
#include "vrncircuit/vrncircuit.h"

namespace {

// Compared whole with EXPECT_STREQ, line breaks included, so a change in wording or in where the
// library breaks a message shows up as a failure.
const char k_coding_error[] = "coding error: ImportCircuit called\nbefore InitializeWinding.";
const char k_no_extension[] = "The circuit file does not contain\nan extension type.";
const char k_unsupported[] = "The extension type is not supported.";

// An element of any kind with a source type of its own.
class test_element final : public vrn_element {
public:
    // Everything but the name, the kind and the type is fixed, since the calls exercised here are
    // checked on those three alone.
    test_element(const char* name, std::int32_t kind_code, std::int32_t type = 0)
        : vrn_element(name, 1, 0, 1.0, nullptr, 0.0), type_(type)
    {
        // kind is a member of the base class, so it cannot stand in the initializer list and is
        // set once the base constructor has run.
        kind = kind_code;
    }

    // Both accessors work on the same field, so a source can change its type after it has joined
    // the circuit, as the all-DC case does.
    std::int32_t source_type() const override { return type_; }
    void set_source_type(std::int32_t t) override { type_ = t; }

    std::int32_t type_;
};

// The library keeps its circuit and its last error in globals, so each case starts by emptying
// both. The arrays it hands out live in the members: a later call receives the previous array back
// through the same pointer, and TearDown returns whatever is left.
class InterfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two steps, because the circuit and the stored message are reset separately here; either
        // one left over from an earlier case would change what ImportCircuit answers.
        ClearMemory(nullptr, nullptr);
        clear_error();
    }

    void TearDown() override
    {
        // The lists go first, through the call that leaves the circuit alone, then the circuit
        // itself. Pointers that are already null are accepted, so a case that released its lists
        // itself ends here as well.
        ClearProbeMemory(reinterpret_cast<void**>(&names_), reinterpret_cast<void**>(&sources_));
        ClearMemory(nullptr, nullptr);
    }

    // Appends an element to the present circuit, in element order.
    vrn_element& add(const char* name, std::int32_t kind, std::int32_t type = 0)
    {
        // A circuit must exist, so InitializeWinding comes before the first add. The element is
        // owned through a unique_ptr, so the returned reference stays valid when the vector grows.
        g_circuit->elements.push_back(std::make_unique<test_element>(name, kind, type));
        // Taken from the vector's size, so null slots pushed directly by a case are counted at the
        // next add.
        g_circuit->element_count = static_cast<std::int32_t>(g_circuit->elements.size());
        return *g_circuit->elements.back();
    }

    std::vector<std::string> inductor_names()
    {
        // names_ goes in as well as out: the array of the previous call is handed back here and
        // replaced by the new one.
        GetInductorName(&names_, &name_count_);
        return names_of(names_, name_count_);
    }

    char error_[512] = {};
    name_entry* names_ = nullptr;
    // Starts at -1, so a call that forgets to write the count cannot pass for one that reported an
    // empty list.
    std::int32_t name_count_ = -1;
    source_type_record* sources_ = nullptr;
    std::int32_t source_count_ = -1;
};

// A null path turns ImportCircuit into a query: true means no message is stored. The buffer is
// written when there is a message to report, so here the caller's text survives, both without a
// circuit and with an empty one.
TEST_F(InterfaceTest, ErrorQueryNeedsNoCircuitAndLeavesTheBufferAlone)
{
    std::strcpy(error_, "untouched");
    EXPECT_TRUE(ImportCircuit(nullptr, error_));
    InitializeWinding(nullptr, 0);
    EXPECT_TRUE(ImportCircuit(nullptr, error_));
    EXPECT_STREQ(error_, "untouched");
    EXPECT_TRUE(ImportCircuit(nullptr, nullptr));
}

// A failed InitializeCircuit both fills the caller's buffer and stores the message. Queries repeat
// it without consuming it, and a successful InitializeWinding discards it.
TEST_F(InterfaceTest, ErrorQueryReportsTheStoredMessageUntilTheNextCircuit)
{
    EXPECT_FALSE(InitializeCircuit("no-such-directory/missing.spi", error_));
    ASSERT_STRNE(error_, "");
    char again[512] = {};
    EXPECT_FALSE(ImportCircuit(nullptr, again));
    EXPECT_STREQ(again, error_);
    EXPECT_FALSE(ImportCircuit(nullptr, nullptr));  // no buffer to fill: still false

    InitializeWinding(nullptr, 0);
    EXPECT_TRUE(ImportCircuit(nullptr, again));
}

TEST_F(InterfaceTest, ImportBeforeInitializeIsACodingError)
{
    // Planted to show that the rejected import wipes the stored text. The coding error itself goes
    // to the caller's buffer and is not stored, which is why the query two lines further on
    // answers true.
    fail(failure_code::internal_error, "an earlier message");
    EXPECT_FALSE(ImportCircuit("motor.spi", error_));
    EXPECT_STREQ(error_, k_coding_error);
    EXPECT_STREQ(g_error_text, "");
    EXPECT_TRUE(ImportCircuit(nullptr, error_));
    EXPECT_FALSE(ImportCircuit("motor.spi", nullptr));
}

TEST_F(InterfaceTest, PathMessagesReachOnlyTheCallersBuffer)
{
    // 4 + 520 + 4 = 528 characters, past the limit of 511, with a supported extension so that the
    // length alone is at fault.
    const std::string too_long = "dir/" + std::string(520, 'a') + ".spi";
    // The dot in "C:/dir.old/motor" belongs to a directory and must not count as an extension;
    // "circuits/" has no file name at all.
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {"motor.txt", k_unsupported},
        {"C:/dir.old/motor", k_no_extension},
        {"circuits/", k_no_extension},
        {too_long, "The circuit file path is longer than 511 characters."},
    };
    for (const auto& c : cases) {
        // Cut to 40 characters so that the overlong path does not flood a failure report.
        SCOPED_TRACE(c.path.substr(0, 40));
        // A circuit has to exist, otherwise the import would stop at the coding error before
        // looking at the path. The message planted next must be gone after the import, which the
        // null query confirms.
        InitializeWinding(nullptr, 0);
        fail(failure_code::internal_error, "an earlier message");
        EXPECT_FALSE(ImportCircuit(c.path.c_str(), error_));
        EXPECT_STREQ(error_, c.message);
        EXPECT_TRUE(ImportCircuit(nullptr, error_));
        EXPECT_FALSE(InitializeCircuit(c.path.c_str(), error_));
        EXPECT_STREQ(error_, c.message);
    }
}

TEST_F(InterfaceTest, InitializeWindingStoresDescriptorsAndStrandFlags)
{
    // The values show what is kept as given: the negative tag, the current 1.5e-7 written as
    // 1.5E-07, and the flag 255, which is stored as it is and not reduced to 1.
    std::vector<winding_record> records = {make_winding("PhaseA", 0, 1),
                                           make_winding("PhaseB", 1.5e-7, -3, 1),
                                           make_winding("Field", -2.5, 7, 255)};
    fail(failure_code::internal_error, "an earlier message");
    InitializeWinding(records.data(), static_cast<std::int32_t>(records.size()));
    ASSERT_NE(g_circuit, nullptr);
    EXPECT_STREQ(g_error_text, "");
    EXPECT_EQ(g_circuit->winding_count, 3);
    EXPECT_EQ(g_circuit->winding_descriptors,
              (std::vector<std::string>{"LPhaseA IC=0 1", "LPhaseB IC=1.5E-07 -3", "LField IC=-2.5 7"}));
    EXPECT_EQ(g_circuit->winding_found, (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_EQ(g_circuit->winding_non_strand, (std::vector<std::uint8_t>{0, 1, 255}));

    // A new call replaces the circuit; without records nothing is declared.
    InitializeWinding(records.data(), 0);
    EXPECT_EQ(g_circuit->winding_count, 0);
    EXPECT_TRUE(g_circuit->winding_descriptors.empty());
    // The pointer is valid but the count is negative; it is treated like zero and no record is
    // read.
    InitializeWinding(records.data(), -4);
    EXPECT_EQ(g_circuit->winding_count, 0);
}

TEST_F(InterfaceTest, WindingDescriptorWritesTheCurrentAsPercentG)
{
    // Zeros of both signs, tiny and huge currents, and the extreme tags.
    const struct {
        double current;
        std::int32_t tag;
    } cases[] = {{0.0, 0},     {-0.0, -1}, {1e-300, INT32_MIN}, {123456789.0, INT32_MAX},
                 {-1e100, 42}, {0.5, 7},   {1e-5, 3},           {100000.0, 4}};
    for (const auto& c : cases) {
        winding_record record = make_winding("W", c.current, c.tag);
        InitializeWinding(&record, 1);
        ASSERT_EQ(g_circuit->winding_descriptors.size(), 1u);
        char expected[64];
        // printf itself supplies the reference text, so the library's formatting has to agree with
        // the C library for each row.
        std::snprintf(expected, sizeof expected, "LW IC=%G %d", c.current, static_cast<int>(c.tag));
        EXPECT_EQ(g_circuit->winding_descriptors[0], expected);
    }
}

TEST_F(InterfaceTest, WindingNameIsReadNoFurtherThanItsField)
{
    winding_record record = make_winding("");
    // All 512 bytes of the field are filled. A reader that relied on a terminator would run on
    // into the found flag and the fields behind it.
    std::memset(record.name, 'W', sizeof record.name);  // no terminator in the field
    InitializeWinding(&record, 1);
    ASSERT_EQ(g_circuit->winding_descriptors.size(), 1u);
    const std::string& spec = g_circuit->winding_descriptors[0];
    // "L" and 510 characters of the name make up the full 511; nothing is left for the current or
    // the tag.
    EXPECT_EQ(spec.size(), 511u);
    EXPECT_EQ(spec, "L" + std::string(510, 'W'));
}

TEST_F(InterfaceTest, WindingDescriptorIsCutAfter511Characters)
{
    // "L<name> IC=<current> <tag>", cut where it passes 511 characters: in the
    // name, in " IC=", in the current, in the tag or after its space.
    const struct {
        std::size_t name_length;
        double current;
        std::int32_t tag;
        const char* after_name;  // the descriptor past "L" and the name it keeps
    } cases[] = {
        {0, 0.0, 0, " IC=0 0"},
        {1, -1.2345678901234e-300, INT32_MIN, " IC=-1.23457E-300 -2147483648"},
        {490, -1.2345678901234e+300, INT32_MIN, " IC=-1.23457E+300 -2"},
        {500, -1.2345678901234e+300, 1, " IC=-1.234"},
        {503, 1.0, 5, " IC=1 5"},
        {504, 1.0, 5, " IC=1 "},
        {506, 1.0, 5, " IC="},
        {508, 1.0, 5, " I"},
        {510, 1.0, 5, ""},
        {511, 1.0, 5, ""},
    };
    for (const auto& c : cases) {
        const std::string name(c.name_length, 'N');
        winding_record record = make_winding(name.c_str(), c.current, c.tag);
        InitializeWinding(&record, 1);
        ASSERT_EQ(g_circuit->winding_descriptors.size(), 1u);
        // substr stops at the end of a shorter name, so the 510 matters just for the name of 511,
        // which loses its last character.
        const std::string expected = "L" + name.substr(0, 510) + c.after_name;
        EXPECT_EQ(g_circuit->winding_descriptors[0], expected) << "name of " << c.name_length;
        EXPECT_LE(g_circuit->winding_descriptors[0].size(), 511u);
    }
}

TEST_F(InterfaceTest, CheckWindingComparesNamesFromTheSecondCharacter)
{
    // found holds 7 to show that neither call writes to the record: without a circuit the result
    // is false, and with a circuit that declares no windings it is true with nothing to mark.
    winding_record untouched = make_winding("PhaseA");
    untouched.found = 7;
    EXPECT_FALSE(CheckWinding(&untouched));
    InitializeWinding(nullptr, 0);
    EXPECT_TRUE(CheckWinding(&untouched));
    EXPECT_EQ(untouched.found, 7);

    // The comparison skips the leading "L" of the inductor. The empty record must stay unmatched,
    // even against the element with an empty name, which has no second character to start from.
    std::vector<winding_record> records = {make_winding("phasea"),   make_winding("Phase B"),
                                           make_winding("Ph\xE4se"), make_winding("ph\xC4se"),
                                           make_winding("Outside"),  make_winding("")};
    InitializeWinding(records.data(), static_cast<std::int32_t>(records.size()));
    add("LPHASEA", kind_inductor);
    add("LPhase", kind_inductor);  // the readers' winding inductor for "Phase B"
    add("LPH\xE4SE", kind_inductor);
    g_circuit->elements.push_back(nullptr);  // a slot a failed read left empty
    add("", kind_inductor);
    // The block covers the three inductors, the null slot and the element with the empty name.
    // LOutside comes sixth, so its record is reported missing although the inductor exists.
    g_circuit->winding_element_count = 5;
    add("LOutside", kind_inductor);  // not in the winding block

    // 9 is neither answer, so a record that CheckWinding skipped would not pass for a 0 or a 1.
    for (auto& r : records)
        r.found = 9;
    EXPECT_TRUE(CheckWinding(records.data()));
    // Only ASCII letters are folded: the byte 0xE4 matches itself, not 0xC4.
    const std::uint8_t expected[] = {1, 0, 1, 0, 0, 0};
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].found, expected[i]);
    }
}

// Records mostly meet their inductor in their own slot; a record whose slot
// holds another name (a longer one, a shorter one, a different one) is still
// found wherever its inductor is in the winding block, and only there.
TEST_F(InterfaceTest, CheckWindingFindsRecordsInTheirSlotOrElsewhere)
{
    struct row {
        const char* what;
        std::vector<std::string> records;
        std::vector<std::string> inductors;  // the winding block, in slot order
        std::vector<std::uint8_t> expected;
    };
    // In the second row B and C sit in each other's slots and are still found, while "Phase" must
    // not match "LPhaseX". In the last row one inductor serves three records, so a match does not
    // use the inductor up.
    const row rows[] = {
        {"every record in its slot", {"A1", "a2", "Pole"}, {"LA1", "LA2", "LPOLE"}, {1, 1, 1}},
        {"a name that only begins another",
         {"A1", "Phase", "B", "C"},
         {"LA1", "LPhaseX", "LC", "LB"},
         {1, 0, 1, 1}},
        {"a name that another begins", {"PhaseX", "Y"}, {"LPhase", "LY"}, {0, 1}},
        {"more records than slots", {"A", "B", "C"}, {"LA", "LB"}, {1, 1, 0}},
        {"the same name twice", {"A", "a", "A"}, {"LA"}, {1, 1, 1}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<winding_record> records;
        for (const std::string& name : r.records)
            records.push_back(make_winding(name.c_str()));
        InitializeWinding(records.data(), static_cast<std::int32_t>(records.size()));
        for (const std::string& name : r.inductors)
            add(name.c_str(), kind_inductor);
        // The block is set to the listed inductors before LOutside is added. add updates
        // element_count but not this field, so the extra inductor stays outside the block.
        g_circuit->winding_element_count = static_cast<std::int32_t>(r.inductors.size());
        add("LOutside", kind_inductor);  // past the winding block
        for (auto& record : records)
            record.found = 9;
        EXPECT_TRUE(CheckWinding(records.data()));
        std::vector<std::uint8_t> found;
        for (const auto& record : records)
            found.push_back(static_cast<std::uint8_t>(record.found));
        EXPECT_EQ(found, r.expected);
    }
}

TEST_F(InterfaceTest, InductorListSkipsNamesThatContinueWithANumber)
{
    InitializeWinding(nullptr, 0);
    // An empty result is a null array with count 0, not an allocated array of no entries.
    EXPECT_TRUE(inductor_names().empty());
    EXPECT_EQ(names_, nullptr);
    EXPECT_EQ(name_count_, 0);

    // What follows the "L" decides: a digit, a sign or a point drops the name, so L1, L+3, L.5 and
    // L-2 go. Lb2 stays because its digit comes after a letter. RA and CL are of other kinds, and
    // the null slot is passed over.
    add("LPhaseA", kind_inductor);
    add("L1", kind_inductor);
    add("RA", kind_resistor);
    add("LA", kind_inductor);
    add("L+3", kind_inductor);
    g_circuit->elements.push_back(nullptr);
    add("L.5", kind_inductor);
    add("L-2", kind_inductor);
    add("Lb2", kind_inductor);
    add("CL", kind_capacitor);
    EXPECT_EQ(inductor_names(), (std::vector<std::string>{"LPhaseA", "LA", "Lb2"}));
    // The previous array comes back and is released; the new one replaces it.
    EXPECT_EQ(inductor_names(), (std::vector<std::string>{"LPhaseA", "LA", "Lb2"}));

    // Having no circuit gives the same empty list as a circuit without inductors, and the old
    // array still comes back through names_.
    ClearMemory(nullptr, nullptr);
    EXPECT_TRUE(inductor_names().empty());
    EXPECT_EQ(names_, nullptr);
}

TEST_F(InterfaceTest, SourceTypesWithoutACircuitLeaveTheListAlone)
{
    // Points at memory that is not a library array, so a call that released or replaced it without
    // a circuit would be noticed.
    source_type_record* list = reinterpret_cast<source_type_record*>(&error_);
    std::int32_t count = 42;
    EXPECT_FALSE(GetSourceType(&list, &count));
    EXPECT_EQ(list, reinterpret_cast<source_type_record*>(&error_));
    EXPECT_EQ(count, 42);
}

TEST_F(InterfaceTest, SourceTypesMergeTheHostsPositiveTypesWhileTheFlagIsSet)
{
    InitializeWinding(nullptr, 0);
    add("V1", kind_voltage_source, source_time);
    add("V2", kind_voltage_source, source_dc);
    add("R1", kind_resistor);
    add("I3", kind_current_source, source_position);
    add("V4", kind_voltage_source, source_speed);

    // The DC source V2 and the resistor are left out, so the list positions are not element
    // positions: I3 is the fourth element but entry 1.
    EXPECT_TRUE(GetSourceType(&sources_, &source_count_));
    ASSERT_EQ(source_count_, 3);
    EXPECT_STREQ(sources_[0].name, "V1");
    EXPECT_EQ(sources_[0].type, source_time);
    EXPECT_STREQ(sources_[1].name, "I3");
    EXPECT_EQ(sources_[1].type, source_position);
    EXPECT_STREQ(sources_[2].name, "V4");
    EXPECT_EQ(sources_[2].type, source_speed);

    // The host overrides V1 with 3 under another letter case, writes 0 for I3
    // and a negative type for V4: only the positive type is taken.
    std::snprintf(sources_[0].name, sizeof sources_[0].name, "v1");
    sources_[0].type = 3;
    sources_[1].type = 0;
    sources_[2].type = -1;
    EXPECT_TRUE(GetSourceType(&sources_, &source_count_));
    ASSERT_EQ(source_count_, 3);
    EXPECT_STREQ(sources_[0].name, "V1");
    EXPECT_EQ(sources_[0].type, 3);
    EXPECT_EQ(sources_[1].type, source_position);
    EXPECT_EQ(sources_[2].type, source_speed);
    // The merge lives only in the array handed out.
    EXPECT_EQ(g_circuit->elements[0]->source_type(), source_time);

    // Without the flag (after a netlist read) the host's types are not merged.
    sources_[1].type = 1;
    g_circuit->host_source_types = false;
    // False does not mean an empty list here: it reports the cleared flag, while the array is
    // still filled with the circuit's own types. V1 is back to its type because the earlier 3 was
    // never stored in the element.
    EXPECT_FALSE(GetSourceType(&sources_, &source_count_));
    ASSERT_EQ(source_count_, 3);
    EXPECT_EQ(sources_[0].type, source_time);
    EXPECT_EQ(sources_[1].type, source_position);
}

TEST_F(InterfaceTest, SourceTypeMergeStopsAtTheFirstEqualName)
{
    InitializeWinding(nullptr, 0);
    add("VA", kind_voltage_source, source_time);
    // Allocated with the library's own function because GetSourceType releases the array it is
    // given; memory from elsewhere could not be handed in.
    auto* previous = static_cast<source_type_record*>(allocate_host_array(2, sizeof(source_type_record)));
    ASSERT_NE(previous, nullptr);
    std::snprintf(previous[0].name, sizeof previous[0].name, "va");
    // This entry matches VA first and ends the search, although 0 is no type to take. The 3 in the
    // second entry is therefore not reached.
    previous[0].type = 0;
    std::snprintf(previous[1].name, sizeof previous[1].name, "VA");
    previous[1].type = 3;
    sources_ = previous;
    source_count_ = 2;
    EXPECT_TRUE(GetSourceType(&sources_, &source_count_));
    ASSERT_EQ(source_count_, 1);
    EXPECT_EQ(sources_[0].type, source_time);
}

TEST_F(InterfaceTest, SourceTypeMergeReadsNoFurtherThanThePreviousArray)
{
    InitializeWinding(nullptr, 0);
    add("VA", kind_voltage_source, source_time);
    add("VB", kind_voltage_source, source_time);
    ASSERT_TRUE(GetSourceType(&sources_, &source_count_));
    // All 512 bytes are overwritten, so the name matches neither source and the type 2 beside it
    // must not be taken. The comparison has to stop at the end of the field.
    std::memset(sources_[1].name, 'x', sizeof sources_[1].name);  // no terminator
    sources_[1].type = 2;
    // The host's count alone cannot bound the search: the array has two records, and going by 1000
    // would read far past its end.
    source_count_ = 1000;  // more than the array holds
    EXPECT_TRUE(GetSourceType(&sources_, &source_count_));
    ASSERT_EQ(source_count_, 2);
    EXPECT_EQ(sources_[1].type, source_time);
}

TEST_F(InterfaceTest, SourceTypesOfAllDcCircuitReleaseThePreviousArray)
{
    InitializeWinding(nullptr, 0);
    vrn_element& source = add("V1", kind_voltage_source, source_time);
    ASSERT_TRUE(GetSourceType(&sources_, &source_count_));
    ASSERT_EQ(source_count_, 1);

    // With its one source now DC, the circuit has nothing to list. The array from the first call
    // must be released and the pointer set to null, not left pointing at freed memory.
    source.set_source_type(source_dc);
    g_circuit->host_source_types = false;  // the result is true all the same
    EXPECT_TRUE(GetSourceType(&sources_, &source_count_));
    EXPECT_EQ(sources_, nullptr);
    EXPECT_EQ(source_count_, 0);
}

TEST_F(InterfaceTest, ProbeListsFollowProbeOrder)
{
    GetCurrentProbe(&names_, &name_count_);
    EXPECT_EQ(names_, nullptr);
    EXPECT_EQ(name_count_, 0);

    InitializeWinding(nullptr, 0);
    GetVoltageProbe(&names_, &name_count_);
    EXPECT_EQ(names_, nullptr);
    EXPECT_EQ(name_count_, 0);

    // Three slots, of which the middle one stays null, so the list has two entries and its count
    // differs from the number of slots.
    g_circuit->iprobes.reset(3);
    g_circuit->iprobes.append(std::make_unique<vrn_iprobe>("IA", "LPhaseA"));
    g_circuit->iprobes.append(nullptr);  // an empty slot is skipped
    g_circuit->iprobes.append(std::make_unique<vrn_iprobe>("IB", "R1"));
    g_circuit->vprobes.reset(1);
    g_circuit->vprobes.append(std::make_unique<vrn_vprobe>("VP1", 1, 0));

    GetCurrentProbe(&names_, &name_count_);
    EXPECT_EQ(names_of(names_, name_count_), (std::vector<std::string>{"IA", "IB"}));
    // names_ still holds the current probes' array, which goes back to the library in this call
    // and is replaced by the voltage probes' list.
    GetVoltageProbe(&names_, &name_count_);
    EXPECT_EQ(names_of(names_, name_count_), (std::vector<std::string>{"VP1"}));
}

TEST_F(InterfaceTest, ClearMemoryDestroysTheCircuitAndReleasesBothLists)
{
    ClearMemory(nullptr, nullptr);
    // Three ways of passing nothing are accepted: null arguments, pointers to null lists, and one
    // of each.
    void* none_a = nullptr;
    void* none_b = nullptr;
    ClearMemory(&none_a, &none_b);
    ClearProbeMemory(&none_a, nullptr);

    InitializeWinding(nullptr, 0);
    add("LA", kind_inductor);
    add("V1", kind_voltage_source, source_time);
    GetInductorName(&names_, &name_count_);
    GetSourceType(&sources_, &source_count_);
    ASSERT_NE(names_, nullptr);
    ASSERT_NE(sources_, nullptr);

    ClearMemory(reinterpret_cast<void**>(&names_), reinterpret_cast<void**>(&sources_));
    EXPECT_EQ(g_circuit, nullptr);
    EXPECT_EQ(names_, nullptr);
    EXPECT_EQ(sources_, nullptr);
    // CheckWinding answers false when there is no circuit, which confirms from outside that the
    // circuit is gone.
    winding_record record = make_winding("A");
    EXPECT_FALSE(CheckWinding(&record));
}

TEST_F(InterfaceTest, ClearProbeMemoryLeavesTheCircuit)
{
    InitializeWinding(nullptr, 0);
    g_circuit->iprobes.reset(1);
    g_circuit->iprobes.append(std::make_unique<vrn_iprobe>("IA", "R1"));
    name_entry* current = nullptr;
    std::int32_t count = 0;
    GetCurrentProbe(&current, &count);
    // The circuit has no voltage probes, so names_ is null and the release below gets one real
    // list and one empty one.
    GetVoltageProbe(&names_, &name_count_);
    ASSERT_NE(current, nullptr);

    ClearProbeMemory(reinterpret_cast<void**>(&current), reinterpret_cast<void**>(&names_));
    EXPECT_EQ(current, nullptr);
    EXPECT_EQ(names_, nullptr);
    ASSERT_NE(g_circuit, nullptr);
    EXPECT_EQ(g_circuit->iprobes.count(), 1);
}

TEST_F(InterfaceTest, TheCircuitsLogIsClosedWhenTheCircuitGoes)
{
    // A stream left open would show as a leak in the sanitizer build.
    InitializeWinding(nullptr, 0);
    // The circuit owns this stream once it is assigned, so nothing here closes it. It is tried
    // twice, because a circuit can go by being replaced or by ClearMemory.
    g_circuit->debug_log = std::tmpfile();
    ASSERT_NE(g_circuit->debug_log, nullptr);
    InitializeWinding(nullptr, 0);
    EXPECT_EQ(g_circuit->debug_log, nullptr);
    g_circuit->debug_log = std::tmpfile();
    ClearMemory(nullptr, nullptr);
    EXPECT_EQ(g_circuit, nullptr);
}

TEST_F(InterfaceTest, AllocationFailureDuringAnImportIsReportedAsOutOfMemory)
{
    InitializeWinding(nullptr, 0);
    // Armed after InitializeWinding, so that the circuit exists and the first allocation inside
    // the import is the one that fails. The path is too long for a string's internal buffer, so
    // copying it into a string has to allocate.
    counting_allocator::fail_after(0);
    const bool imported = ImportCircuit("a/directory/name/longer/than/any/short/text/motor.spi", error_);
    // Disarmed before any expectation, as the test framework allocates memory too and must not run
    // into the failure.
    counting_allocator::disarm();
    EXPECT_FALSE(imported);
    EXPECT_STREQ(error_, "Out of memory.");
    // Unlike the messages about the path, this one is stored, so a later query still reports it.
    EXPECT_FALSE(ImportCircuit(nullptr, error_));
    EXPECT_STREQ(error_, "Out of memory.");
    // The record the failure left is released cleanly.
    ClearMemory(nullptr, nullptr);
}

TEST_F(InterfaceTest, AllocationFailureInInitializeWindingLeavesNoCircuit)
{
    std::vector<winding_record> records = {make_winding("PhaseA"), make_winding("PhaseB")};
    counting_allocator::fail_after(1);  // the record itself, then its winding table fails
    InitializeWinding(records.data(), 2);
    counting_allocator::disarm();
    EXPECT_EQ(g_circuit, nullptr);
    EXPECT_FALSE(ImportCircuit(nullptr, error_));
    EXPECT_STREQ(error_, "Out of memory.");
    // Every import answers the failure until an InitializeWinding succeeds,
    // ClearMemory in between or not.
    for (int i = 0; i < 2; ++i) {
        // The first pass runs straight after the failure, the second after a ClearMemory. Both
        // must report the lack of memory and not the coding error, although there is no circuit in
        // either.
        EXPECT_FALSE(ImportCircuit("motor.spi", error_));
        EXPECT_STREQ(error_, "Out of memory.");
        EXPECT_FALSE(ImportCircuit(nullptr, error_));
        EXPECT_STREQ(error_, "Out of memory.");
        ClearMemory(nullptr, nullptr);
    }
    // Memory is available again, so this call fails for another reason and ends the out-of-memory
    // answer. Once its circuit is cleared, an import is back to the ordinary coding error.
    EXPECT_FALSE(InitializeCircuit("motor.spi", error_));
    EXPECT_STRNE(error_, "Out of memory.");
    ClearMemory(nullptr, nullptr);
    EXPECT_FALSE(ImportCircuit("motor.spi", error_));
    EXPECT_STREQ(error_, k_coding_error);
}

TEST_F(InterfaceTest, AllocationFailureInAListGivesAnEmptyList)
{
    InitializeWinding(nullptr, 0);
    add("LA", kind_inductor);
    add("V1", kind_voltage_source, source_time);
    GetSourceType(&sources_, &source_count_);
    ASSERT_EQ(source_count_, 1);
    counting_allocator::fail_after(0);
    GetInductorName(&names_, &name_count_);
    // Armed anew so that the second list meets a failing allocation of its own. The results are
    // checked after disarm, which is why the return value is kept in a variable.
    counting_allocator::fail_after(0);
    const bool merged = GetSourceType(&sources_, &source_count_);
    counting_allocator::disarm();
    EXPECT_EQ(names_, nullptr);
    EXPECT_EQ(name_count_, 0);
    EXPECT_FALSE(merged);
    // The list from the earlier successful call does not survive the failure: the host gets null
    // and 0, not the old array with a stale count.
    EXPECT_EQ(sources_, nullptr);
    EXPECT_EQ(source_count_, 0);
}

// The host's calling order on a small netlist with two windings, one of them
// missing from the circuit.
TEST_F(InterfaceTest, HostCallingOrderOnANetlist)
{
    const scratch_folder dir("interface");
    const auto path = dir.file("motor.spi");
    // The declared "phasea" matches LPhaseA in another letter case, and no inductor answers to
    // PhaseB. L2 is a real inductor but its name continues with a digit, so it must not appear in
    // the list.
    std::ofstream(path) << "Winding fed by a sine source\n"
                           "V1 1 0 SIN(0 10 50 0 0)\n"
                           "R1 1 2 1\n"
                           "LPhaseA 2 0 1m\n"
                           "L2 2 0 1m\n"
                           ".END\n";
    // A source-type file beside a netlist is never read.
    std::ofstream(dir.file("motor.src")) << "V1 3\n";

    std::vector<winding_record> records = {make_winding("phasea", 0, 1), make_winding("PhaseB", 0, 2)};
    // Windings are declared before the import, since the import needs the circuit this creates;
    // CheckWinding then reads the same records against the finished circuit.
    InitializeWinding(records.data(), static_cast<std::int32_t>(records.size()));
    ASSERT_TRUE(ImportCircuit(path.string().c_str(), error_)) << error_;
    EXPECT_TRUE(ImportCircuit(nullptr, error_));
    EXPECT_TRUE(CheckWinding(records.data()));
    EXPECT_EQ(records[0].found, 1);
    EXPECT_EQ(records[1].found, 0);
    EXPECT_EQ(inductor_names(), (std::vector<std::string>{"LPhaseA"}));
    // The netlist reader clears host_source_types: the list is valid, the result false.
    EXPECT_FALSE(GetSourceType(&sources_, &source_count_));
    ASSERT_EQ(source_count_, 1);
    EXPECT_STREQ(sources_[0].name, "V1");
    EXPECT_EQ(sources_[0].type, source_time);

    // Returns the lists together with the circuit, as a host would. Both pointers are null
    // afterwards, so TearDown finds nothing more to release.
    ClearMemory(reinterpret_cast<void**>(&names_), reinterpret_cast<void**>(&sources_));
}

}  // namespace
