// Which editor component each object of a circuit becomes, where, turned how,
// and with which properties.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "script/script_commands.h"
#include "script_fixture.h"

namespace {

using entries = std::vector<std::string>;

// Each test fills a circuit record by hand, runs one or more drawing operations of a script_item
// on it and compares the condensed script lines with literal expectations. Data goes from the
// record through the item into a scratch script file, is read back once that file is closed, and
// is shortened by script_summary. The record, the item counter, the grid unit and the open script
// file are shared through globals, so every draw opens a new file and restarts the numbering.
// Tests that loop over a table renew the record for each case where leftovers would matter, and
// add terminals and elements before drawing.
class ScriptLayoutTest : public ScriptTest {
protected:
    // The base must run first: it creates the record that use_grid writes to, and it sets
    // grid_unit to 1, which would undo the 10 chosen here.
    void SetUp() override
    {
        ScriptTest::SetUp();
        use_grid(10);
    }

    // Sets the grid in both places that hold it. grid_step belongs to the record and is lost with
    // renew_circuit, while the global grid_unit survives until TearDown restores it; a case that
    // needs both at 10 calls this again after renewing.
    void use_grid(std::int32_t g)
    {
        circuit_->grid_step = g;
        grid_unit = g;
    }

    // Draws every element of the record with the script's own item numbered 1,
    // so the first component is numbered 2.
    entries draw_elements()
    {
        open_script();
        // Reset before the item is constructed, because the item takes its number from this
        // counter. Without it a second draw in the same test would continue the numbers of the
        // first.
        next_item_id = 0;
        script_item script(nullptr, circuit_.get());
        for (std::int32_t i = 0; i < circuit_->element_count; ++i)
            script.write_element_component(i);
        return script_summary(close_script()).entries;
    }

    // Runs one drawing operation of the script's own item (numbered 1).
    entries draw(const std::function<void(script_item&)>& operation)
    {
        // The item is handed over by reference and lives until the text has been read. What an
        // operation draws under the item's own number shows as #1, such as a wire or a ground; a
        // new component shows as #2.
        open_script();
        next_item_id = 0;
        script_item script(nullptr, circuit_.get());
        operation(script);
        return script_summary(close_script()).entries;
    }

    // The properties of the drawn elements: every entry after the first line.
    entries properties_of_drawn()
    {
        // Only one entry is dropped, so this fits a record with a single element whose terminals
        // lie four grid steps apart. A longer element would leave its lead wires among the
        // properties.
        entries drawn = draw_elements();
        // Erasing begin() of an empty vector is undefined, and a draw that wrote nothing gives an
        // empty list.
        if (!drawn.empty())
            drawn.erase(drawn.begin());
        return drawn;
    }
};

}  // namespace

// The body is centred between the terminals and spans four grid steps, here 40 units. With
// terminals at x 0 and 80 the centre is 40 and the body runs from 20 to 60, which leaves leads
// from 60 to 80 and from 20 to 0. The lead to terminal 2 is written first, so swapping the
// terminals swaps the wires as well as the turn.
TEST_F(ScriptLayoutTest, TwoTerminalElementIsCentredAndTurnedAlongItsTerminals)
{
    // The expected entries stand in the order they are written: the component, its leads, then its
    // properties.
    struct placement_case {
        const char* name;  // R1 draws a resistor of 10 ohm, V1 a 5 V source
        std::int32_t x1, y1, x2, y2;
        entries expected;
    };
    const placement_case cases[] = {
        {"R1", 0, 0, 40, 0, {"Res#2 (20, 0) 0", "2:Name=1", "2:R=10ohm"}},
        {"R1",
         0,
         0,
         80,
         0,
         {"Res#2 (40, 0) 0", "wire#2 (60, 0) (80, 0)", "wire#2 (20, 0) (0, 0)", "2:Name=1", "2:R=10ohm"}},
        {"R1",
         0,
         0,
         0,
         80,
         {"Res#2 (0, 40) 90", "wire#2 (0, 60) (0, 80)", "wire#2 (0, 20) (0, 0)", "2:Name=1", "2:R=10ohm"}},
        {"R1",
         80,
         0,
         0,
         0,
         {"Res#2 (40, 0) 0 flip", "wire#2 (20, 0) (0, 0)", "wire#2 (60, 0) (80, 0)", "2:Name=1",
          "2:R=10ohm"}},
        {"R1",
         0,
         80,
         0,
         0,
         {"Res#2 (0, 40) -90", "wire#2 (0, 20) (0, 0)", "wire#2 (0, 60) (0, 80)", "2:Name=1", "2:R=10ohm"}},
        // Sources point a quarter turn back: along +y is unturned.
        {"V1", 0, 0, 0, 40, {"VDC#2 (0, 20) 0", "2:Name=1", "2:V=5V"}},
        {"V1", 0, 40, 0, 0, {"VDC#2 (0, 20) 0 flip", "2:Name=1", "2:V=5V"}},
        {"V1", 0, 0, 40, 0, {"VDC#2 (20, 0) -90", "2:Name=1", "2:V=5V"}},
        {"V1", 40, 0, 0, 0, {"VDC#2 (20, 0) 90", "2:Name=1", "2:V=5V"}},
        // A source's leads run along its terminals too, not along its code.
        {"V1",
         0,
         0,
         0,
         80,
         {"VDC#2 (0, 40) 0", "wire#2 (0, 60) (0, 80)", "wire#2 (0, 20) (0, 0)", "2:Name=1", "2:V=5V"}},
        {"V1",
         80,
         0,
         0,
         0,
         {"VDC#2 (40, 0) 90", "wire#2 (20, 0) (0, 0)", "wire#2 (60, 0) (80, 0)", "2:Name=1", "2:V=5V"}},
        // Shorter than four grid steps: one lead, in the orientation's direction.
        {"R1", 0, 0, 20, 0, {"Res#2 (10, 0) 0", "wire#2 (30, 0) (40, 0)", "2:Name=1", "2:R=10ohm"}},
        // Off the axes the sum rule goes on: +y and -x give code 3, drawn as -1.
        {"R1", 40, 0, 0, 40, {"Res#2 (20, 20) -90", "2:Name=1", "2:R=10ohm"}},
    };
    for (const placement_case& c : cases) {
        // EXPECT_EQ lets the loop run on after a mismatch, so the trace ties each failure to its
        // row.
        SCOPED_TRACE(std::string(c.name) + " to " + std::to_string(c.x2) + ", " + std::to_string(c.y2));
        // A new record drops the terminals and the element of the previous row, which use the same
        // ids 1 and 2. The global grid unit stays at the 10 set in SetUp.
        renew_circuit();
        add_terminal(1, c.x1, c.y1);
        add_terminal(2, c.x2, c.y2);
        // The first letter of the name picks the element: R takes the number 10 directly, while V
        // passes the text "5" through the source parser and comes out as 5V.
        if (c.name[0] == 'R')
            add_resistor(c.name, 10, 1, 2);
        else
            add_source(c.name, "5", 1, 2);
        EXPECT_EQ(draw_elements(), c.expected);
    }
}

// A value equal to the editor's default leaves no line: 0 ohm, a diode area of 1 and a 0 V source
// are absent, while an area of 2 is written. The Name property is the element name without its
// first letter, so R12 gives 12 and a bare R gives no Name line.
TEST_F(ScriptLayoutTest, PropertiesDifferFromEditorDefaultsOnly)
{
    // build is stored and run later. Its lambdas capture this and not the record, so they add to
    // whichever record is current when the loop calls them.
    struct property_case {
        const char* label;
        std::function<void()> build;
        entries expected;
    };
    const property_case cases[] = {
        {"resistor of 0 ohm", [this] { add_resistor("R12", 0, 1, 2); }, {"2:Name=12"}},
        {"inductor with initial current",
         [this] { add_element(std::make_unique<vrn_inductor>("L1", 1, 0, 1e-3, nullptr, 2.0), 1, 2); },
         {"2:Name=1", "2:L=0.001H", "2:IC=2A"}},
        {"capacitor with initial voltage",
         [this] { add_element(std::make_unique<vrn_capacitor>("C7", 1, 0, 1e-6, nullptr, -1.0), 1, 2); },
         {"2:Name=7", "2:C=1e-06F", "2:IC=-1V"}},
        {"diode of area 1 with a model",
         [this] { add_element(std::make_unique<vrn_diode>("D1", 1, 0, 1.0, "DMOD", 0.0), 1, 2); },
         {"2:Name=1", "2:MOD=DMOD"}},
        {"diode of area 2 without a model",
         [this] { add_element(std::make_unique<vrn_diode>("D2", 1, 0, 2.0, nullptr, 0.0), 1, 2); },
         {"2:Name=2", "2:AREA=2"}},
        {"DC voltage source of 0 V", [this] { add_source("V3", nullptr, 1, 2); }, {"2:Name=3"}},
        {"DC current source", [this] { add_source("I4", "DC 2m", 1, 2); }, {"2:Name=4", "2:I=0.002A"}},
        {"one-letter name", [this] { add_resistor("R", 5, 1, 2); }, {"2:R=5ohm"}},
    };
    for (const property_case& c : cases) {
        SCOPED_TRACE(c.label);
        renew_circuit();
        // Has to follow renew_circuit, since the new record brings its own grid_step.
        use_grid(10);
        // Terminals 40 apart at a grid of 10 are exactly one body length, so no lead wires mix
        // with the properties.
        add_terminal(1, 0, 0);
        add_terminal(2, 0, 40);
        c.build();
        EXPECT_EQ(properties_of_drawn(), c.expected);
    }
}

// All three elements share the same two terminals, so position and angle are equal and the entries
// differ by kind, number and properties alone.
TEST_F(ScriptLayoutTest, WindingAndControlledSourceKinds)
{
    add_terminal(1, 0, 0);
    add_terminal(2, 40, 0);
    add_element(std::make_unique<vrn_inductor>("LPHASEA", 1, 0, 1e-3, nullptr, 0.0), 1, 2);
    add_element(std::make_unique<vrn_vccs>("G1", 1, 0, 2, 0, 0.5), 1, 2);
    add_resistor("R1", 1, 1, 2);
    // Makes the element at index 0 a winding: LPHASEA becomes a Winding named PHASEA, and its 1e-3
    // H is not written. The resistor at index 2 is past the count and is drawn as usual.
    circuit_->winding_element_count = 1;
    // The winding is drawn without properties; the controlled source takes the
    // number 3 but draws nothing.
    EXPECT_EQ(draw_elements(),
              (entries{"Winding#2 (20, 0) 0", "2:Name=PHASEA", "Res#4 (20, 0) 0", "4:Name=1", "4:R=1ohm"}));
}

// A source counts as an ammeter when its value is zero and a current probe names it at the same
// two terminals in the same order. Each of the four sources here meets or breaks one part of that
// rule.
TEST_F(ScriptLayoutTest, ZeroVoltSourceOfCurrentProbeIsAnAmmeter)
{
    add_terminal(1, 0, 0);
    add_terminal(2, 0, 40);
    add_terminal(3, 40, 0);
    add_source("VP1", nullptr, 1, 2);
    add_iprobe("P1", "VP1", 1, 2);
    // Runs from terminal 2 to terminal 1, as does its probe, so it still matches and is drawn with
    // a flip. Source and probe share one name here.
    add_source("Vp", nullptr, 2, 1);
    add_iprobe("Vp", "Vp", 2, 1);
    // Not ammeters: a probe at other terminals, and a source with a value.
    add_source("VQ", nullptr, 1, 3);
    // The probe names VQ but sits at terminals 1 and 2, while VQ runs from 1 to 3, so VQ stays a
    // DC source.
    add_iprobe("Q", "VQ", 1, 2);
    add_source("VR", "1", 1, 2);
    add_iprobe("R", "VR", 1, 2);
    EXPECT_EQ(draw_elements(),
              (entries{"Ammeter#2 (0, 20) 0", "2:Name=P1", "Ammeter#3 (0, 20) 0 flip", "3:Name=p",
                       "VDC#4 (20, 0) -90", "4:Name=Q", "VDC#5 (0, 20) 0", "5:Name=R", "5:V=1V"}));
    // The script's own item asks the same of its circuit.
    const script_item script(nullptr, circuit_.get());
    // Index 1 is Vp, which has a matching probe; index 2 is VQ, whose probe sits elsewhere.
    EXPECT_TRUE(script.is_ammeter(*circuit_->elements[1]));
    EXPECT_FALSE(script.is_ammeter(*circuit_->elements[2]));
    // An item made without a circuit has no probes to consult and answers false, even for VP1,
    // which was drawn as an ammeter above.
    EXPECT_FALSE(script_item().is_ammeter(*circuit_->elements[0]));
    // A probe of the same name elsewhere does not hide the one at the source's
    // terminals.
    renew_circuit();
    add_terminal(1, 0, 0);
    add_terminal(2, 0, 40);
    add_source("VA", nullptr, 1, 2);
    // A1 has the terminals reversed and A3 has both ends on terminal 1; only A2 fits. With the
    // match in the middle, a lookup that kept just the first or just the last probe of a name
    // would fail.
    add_iprobe("A1", "VA", 2, 1);
    add_iprobe("A2", "VA", 1, 2);
    add_iprobe("A3", "VA", 1, 1);
    const script_lookups lookups(*circuit_);
    EXPECT_TRUE(lookups.is_ammeter(*circuit_->elements[0]));
}

TEST_F(ScriptLayoutTest, WaveformSourcesWriteTheirValues)
{
    struct waveform_case {
        const char* name;
        const char* text;
        entries expected;
    };
    // Properties follow the order of the arguments in the text. In the PWL row "0 0 1m 5" becomes
    // the numbered pairs T1, V1 and T2, V2, and the word SPEED after the SIN arguments adds a Type
    // line ahead of the values.
    const waveform_case cases[] = {
        {"V1",
         "PULSE(0 5 0 1u 1u 1m 2m)",
         {"VPulse#2 (0, 20) 0", "2:Name=1", "2:V1=0V", "2:V2=5V", "2:Td=0", "2:Tr=1e-06", "2:Tf=1e-06",
          "2:Pw=0.001", "2:Period=0.002"}},
        // A period that divides 360 makes a position source.
        {"I1",
         "PULSE(0 1 0 1 1 8 20)",
         {"IPulse#2 (0, 20) 0", "2:Name=1", "2:Type=POS", "2:I1=0A", "2:I2=1A", "2:Td=0", "2:Tr=1", "2:Tf=1",
          "2:Pw=8", "2:Period=20"}},
        {"V2",
         "SIN(0 1 50 0 0) SPEED",
         {"VSin#2 (0, 20) 0", "2:Name=2", "2:Type=SPEED", "2:V0=0V", "2:Va=1V", "2:VFreq=50", "2:Td=0",
          "2:Phase=0"}},
        {"V3",
         "EXP(0 1 1 1 2 1)",
         {"Vexp#2 (0, 20) 0", "2:Name=3", "2:V1=0V", "2:V2=1V", "2:Td1=1", "2:Tau1=1", "2:Td2=2",
          "2:Tau2=1"}},
        {"I2",
         "SFFM(0 1 1000 2 10)",
         {"ISffm#2 (0, 20) 0", "2:Name=2", "2:I0=0A", "2:Ia=1A", "2:Fc=1000", "2:Mdi=2", "2:Fs=10"}},
        {"V4",
         "PWL(0 0 1m 5)",
         {"VPWL#2 (0, 20) 0", "2:Name=4", "2:T1=0", "2:V1=0V", "2:T2=0.001", "2:V2=5V"}},
    };
    for (const waveform_case& c : cases) {
        SCOPED_TRACE(c.text);
        renew_circuit();
        use_grid(10);
        add_terminal(1, 0, 0);
        // A source along +y over exactly four grid steps is drawn unturned and without leads,
        // which keeps the first entry the same but for the component name and leaves only the
        // waveform to vary.
        add_terminal(2, 0, 40);
        add_source(c.name, c.text, 1, 2);
        EXPECT_EQ(draw_elements(), c.expected);
    }
}

TEST_F(ScriptLayoutTest, PwlSourceDrawsItsFirstTwentyPairs)
{
    // Times 2 to 50: a span of 48, which keeps the source a time source.
    add_terminal(1, 0, 0);
    add_terminal(2, 0, 40);
    // Builds 25 pairs, from 2 101 up to 50 125. Time, value and index differ within every pair, so
    // a mix-up between them would show.
    std::string text = "PWL(";
    for (int i = 1; i <= 25; ++i)
        text += std::to_string(2 * i) + " " + std::to_string(100 + i) + " ";
    // The joined string is a temporary that lives until the end of this statement, long enough for
    // add_source to parse it.
    add_source("V1", (text + ")").c_str(), 1, 2);
    entries expected = {"VPWL#2 (0, 20) 0", "2:Name=1"};
    // Stops at 20, so the last expected pair is T20=40 and V20=120V; the five pairs at times 42 to
    // 50 must leave no entry.
    for (int i = 1; i <= 20; ++i) {
        expected.push_back("2:T" + std::to_string(i) + "=" + std::to_string(2 * i));
        expected.push_back("2:V" + std::to_string(i) + "=" + std::to_string(100 + i) + "V");
    }
    EXPECT_EQ(draw_elements(), expected);
}

// The controlling element is sought among those that span the switch's two control nodes. A
// current source wins as soon as it is met, otherwise the last voltage source, otherwise another
// element such as a resistor. CP=NEG is added when the chosen element runs against the sensed
// direction.
TEST_F(ScriptLayoutTest, SwitchNamesItsControllingElement)
{
    // These are circuit nodes, which decide the control relation, and not terminals, which decide
    // the drawing.
    struct spanning {
        const char* name;
        std::int32_t node1, node2;
    };
    // expected leaves out the component line and the Name line, which are the same for every case
    // and are checked separately.
    struct control_case {
        const char* label;
        std::vector<spanning> elements;
        entries expected;
    };
    // The switch S1 senses the voltage from node 3 to node 4.
    const control_case cases[] = {
        {"resistor in reverse", {{"R5", 4, 3}}, {"2:MOD=SWM", "2:IC=ON", "2:ID_V=R5", "2:CP=NEG"}},
        {"resistor along", {{"R5", 3, 4}}, {"2:MOD=SWM", "2:IC=ON", "2:ID_V=R5"}},
        {"first other, last voltage source",
         {{"R1", 3, 4}, {"V1", 3, 4}, {"R2", 4, 3}, {"V2", 4, 3}},
         {"2:MOD=SWM", "2:IC=ON", "2:ID_V=V2", "2:CP=NEG"}},
        {"current source at once",
         {{"V1", 3, 4}, {"I1", 4, 3}, {"I2", 3, 4}},
         {"2:MOD=SWM", "2:IC=ON", "2:ID_V=I1", "2:CP=NEG"}},
        // The orientation is that of the element named, not of a later one.
        {"voltage source before a reversed resistor",
         {{"V1", 3, 4}, {"R2", 4, 3}},
         {"2:MOD=SWM", "2:IC=ON", "2:ID_V=V1"}},
        {"nothing across the control nodes", {{"R1", 3, 5}}, {"2:MOD=SWM", "2:IC=ON"}},
    };
    for (const control_case& c : cases) {
        SCOPED_TRACE(c.label);
        renew_circuit();
        use_grid(10);
        add_terminal(1, 0, 0);
        add_terminal(2, 40, 0);
        add_terminal(3, 0, 40);
        // Stored first, so it takes number 2 whatever follows. Its own nodes are 1 and 0 and it
        // senses 3 to 4; the model name yields the MOD line and the final 1.0 the IC=ON line.
        add_element(std::make_unique<vrn_vswitch>("S1", 1, 0, 3, 4, "SWM", 1.0), 1, 2);
        for (const spanning& e : c.elements) {
            // Elements other than the switch are placed off the drawing: only
            // their nodes matter here.
            if (e.name[0] == 'R')
                add_element(std::make_unique<vrn_resistor>(e.name, e.node1, e.node2, 0.0, nullptr, 0.0), 9,
                            9);
            else
                add_element(std::make_unique<vrn_source>(e.name, e.node1, e.node2, 0.0), 9, 9);
        }
        entries drawn = draw_elements();
        // Guards the two indexed reads and the begin() + 2 below, which would run past the end of
        // a shorter list.
        ASSERT_GE(drawn.size(), 2u);
        EXPECT_EQ(drawn[0], "SW_V#2 (20, 0) 0");
        EXPECT_EQ(drawn[1], "2:Name=1");
        EXPECT_EQ(entries(drawn.begin() + 2, drawn.end()), c.expected);
    }

    // Switches that share their control nodes each get the orientation from
    // their own side, and a switch across its own control nodes is a candidate
    // like any other element.
    renew_circuit();
    use_grid(10);
    add_terminal(1, 0, 0);
    add_terminal(2, 40, 0);
    // S1 senses 3 to 4 and S2 senses 4 to 3, while R5 runs from 4 to 3, so only S1 gets CP=NEG. R5
    // uses up number 4 without drawing, which makes S3 number 5. With no model and a final 0.0,
    // neither MOD nor IC is written.
    add_element(std::make_unique<vrn_vswitch>("S1", 1, 0, 3, 4, nullptr, 0.0), 1, 2);
    add_element(std::make_unique<vrn_vswitch>("S2", 1, 0, 4, 3, nullptr, 0.0), 1, 2);
    add_element(std::make_unique<vrn_resistor>("R5", 4, 3, 0.0, nullptr, 0.0), 9, 9);
    add_element(std::make_unique<vrn_vswitch>("S3", 5, 6, 5, 6, nullptr, 0.0), 1, 2);
    EXPECT_EQ(draw_elements(), (entries{"SW_V#2 (20, 0) 0", "2:Name=1", "2:ID_V=R5", "2:CP=NEG", "SW_V#3 (20, 0) 0",
                                        "3:Name=2", "3:ID_V=R5", "SW_V#5 (20, 0) 0", "5:Name=3", "5:ID_V=S3"}));
    // The script's writer asks the same through the lookups it makes once.
    const script_lookups lookups(*circuit_);
    // Starts at the opposite of what the first call must report, and the second call again has to
    // turn it round, so a lookup that left the flag untouched would fail both checks.
    bool same = true;
    EXPECT_STREQ(lookups.control_element_name(*circuit_->elements[0], same), "R5");
    EXPECT_FALSE(same);
    EXPECT_STREQ(lookups.control_element_name(*circuit_->elements[1], same), "R5");
    EXPECT_TRUE(same);
    // Index 2 is the resistor R5, which has no control nodes, so the answer is null.
    EXPECT_EQ(lookups.control_element_name(*circuit_->elements[2], same), nullptr);

    renew_circuit();
    add_terminal(1, 0, 0);
    add_terminal(2, 40, 0);
    // A current-controlled switch carries the name of its controlling element itself; VC is
    // written although the record holds no element of that name.
    add_element(std::make_unique<vrn_iswitch>("W1", 1, 0, "VC", nullptr, 0.0), 1, 2);
    EXPECT_EQ(draw_elements(), (entries{"SW_I#2 (20, 0) 0", "2:Name=1", "2:ID_I=VC"}));
}

// A voltmeter is moved two grid steps from its terminal and a ground one step to the opposite
// side. At 90 degrees around (100, 100) that gives x 80 for the voltmeter and x 110 for the
// ground.
TEST_F(ScriptLayoutTest, ProbesAndGroundsSitBesideTheirTerminal)
{
    struct rotation_case {
        std::int32_t degrees;
        const char* voltmeter;
        const char* ground;
    };
    // 180 degrees is written as angle 0 with a flip and 270 as -90. An angle between quarter turns
    // falls back to the one below, so 45 acts as 0.
    const rotation_case cases[] = {
        {0, "VoltmeterG#2 (100, 120) 0", "ground#1 (100, 90) 0"},
        {90, "VoltmeterG#2 (80, 100) 90", "ground#1 (110, 100) 90"},
        {180, "VoltmeterG#2 (100, 80) 0 flip", "ground#1 (100, 110) 0 flip"},
        {270, "VoltmeterG#2 (120, 100) -90", "ground#1 (90, 100) -90"},
        {45, "VoltmeterG#2 (100, 120) 0", "ground#1 (100, 90) 0"},
        // Other quarter turns are written as they come, without a shift.
        {450, "VoltmeterG#2 (100, 100) 450", "ground#1 (100, 100) 450"},
        {-90, "VoltmeterG#2 (100, 100) -90", "ground#1 (100, 100) -90"},
    };
    for (const rotation_case& c : cases) {
        SCOPED_TRACE(c.degrees);
        renew_circuit();
        add_terminal(4, 100, 100);
        add_vprobe("OUT", 4, c.degrees);
        add_ground(4, c.degrees);
        // The voltmeter is a component of its own with number 2, whereas the ground below uses the
        // item's number 1. They are drawn separately, so both counts start afresh.
        EXPECT_EQ(draw([&](script_item& s) { s.write_voltmeter(*circuit_->vprobes[0]); }),
                  (entries{c.voltmeter, "2:Name=OUT"}));
        EXPECT_EQ(draw([&](script_item& s) { s.write_ground(circuit_->ground_terms[0]); }),
                  entries{c.ground});
    }
}

TEST_F(ScriptLayoutTest, ObjectsWithoutTerminalPositionAreSkipped)
{
    add_terminal(1, 0, 0);
    add_terminal(2, 40, 0);
    // Terminal 7 is never added, and the resistor, probe, ground and wire that refer to it are the
    // ones that must be left out.
    add_resistor("R1", 1, 1, 7);
    add_resistor("R2", 1, 1, 2);
    add_vprobe("OUT", 7, 0);
    add_ground(7, 0);
    add_wire(1, 7);
    add_wire(1, 2);
    // R1 has no second position: it takes the number 2 and draws nothing.
    EXPECT_EQ(draw_elements(), (entries{"Res#3 (20, 0) 0", "3:Name=2", "3:R=1ohm"}));
    // Each operation reports through its result whether it drew. The one entry that remains comes
    // from the wire between the two known terminals.
    EXPECT_EQ(draw([&](script_item& s) {
                  EXPECT_FALSE(s.write_voltmeter(*circuit_->vprobes[0]));
                  EXPECT_FALSE(s.write_ground(circuit_->ground_terms[0]));
                  EXPECT_FALSE(s.write_wire(circuit_->wire_ends[0]));
                  EXPECT_TRUE(s.write_wire(circuit_->wire_ends[1]));
              }),
              entries{"wire#1 (0, 0) (40, 0)"});
}

TEST_F(ScriptLayoutTest, ModelParametersAwayFromDefaultsAreWritten)
{
    // result is what the call returns, and it is separate from the text: a model can be refused
    // after its component and name have been written.
    struct model_case {
        const char* text;
        bool result;
        entries expected;
    };
    // Switch thresholds lie half the hysteresis to each side of the centre: VT=1 and VH=0.5 give
    // 1.25 and 0.75, IT=2 and IH=1 give 2.5 and 1.5. Among the diode values, EG=1.1109 is 0.0009
    // from 1.11 and is left out, while 1.112 is 0.002 away and is written.
    const model_case cases[] = {
        {".MODEL DM D(IS=1E-14 RS=0 N=1 TT=0 CJO=0 EG=1.11 XTI=3 BV=1E+30 IBV=0.001 TNOM=27 )",
         true,
         {"DIODE_Model#2 (0, 0) 0", "2:DeviceName=DM"}},
        // Within 0.1 % (IS, BV, IBV) or 0.001 (EG, TNOM) of the default: not written.
        {".MODEL DM D(IS=1.0009E-14 EG=1.1109 BV=1.0009E+30 IBV=0.0010009 TNOM=27.0009 )",
         true,
         {"DIODE_Model#2 (0, 0) 0", "2:DeviceName=DM"}},
        {".MODEL DM D(IS=1E-12 RS=2 N=1.5 TT=1E-09 CJO=1E-12 EG=1.112 XTI=2 BV=100 IBV=0.002 TNOM=30 )",
         true,
         {"DIODE_Model#2 (0, 0) 0", "2:DeviceName=DM", "2:IS=1e-12A", "2:RS=2ohm", "2:N=1.5", "2:EG=1.112V",
          "2:XTI=2", "2:BV=100V", "2:IBV=0.002A", "2:TNOM=30"}},
        {".MODEL SWM SW(VT=1 VH=0.5 RON=0.001 ROFF=1000000 )",
         true,
         {"SW_VModel#2 (0, 0) 0", "2:DeviceName=SWM", "2:Von=1.25V", "2:Voff=0.75V"}},
        {".MODEL SWM SW(VT=0 VH=0 RON=0.5 ROFF=2000 )",
         true,
         {"SW_VModel#2 (0, 0) 0", "2:DeviceName=SWM", "2:Ron=0.5ohm", "2:Roff=2000ohm"}},
        {".MODEL CM CSW(IT=2 IH=1 RON=0.001 ROFF=1000000 )",
         true,
         {"SW_IModel#2 (0, 0) 0", "2:DeviceName=CM", "2:Ion=2.5A", "2:Ioff=1.5A"}},
        // A negative hysteresis stops after the name.
        {".MODEL SWM SW(VT=0.5 VH=-0.5 RON=0.001 ROFF=1000000 )",
         false,
         {"SW_VModel#2 (0, 0) 0", "2:DeviceName=SWM"}},
        {".MODEL RM RES(R=2 TC1=0 TC2=0 TCE=0 )", false, {}},
        {".MODEL", false, {}},
    };
    for (const model_case& c : cases) {
        SCOPED_TRACE(c.text);
        // The inner check compares the return value while the script is open; the outer one
        // compares the text. Called directly, the model has been given no column and lands at (0,
        // 0).
        EXPECT_EQ(draw([&](script_item& s) { EXPECT_EQ(s.write_model_component(c.text), c.result); }),
                  c.expected);
    }
}

// One component is drawn per distinct model name, compared with case: DM and dm both appear, and
// D3 adds nothing because DM is already drawn. Couplings follow the models.
TEST_F(ScriptLayoutTest, ModelsAndCouplingsStackInColumnsRightOfDrawing)
{
    add_terminal(1, 0, 0);
    add_terminal(2, 100, 200);
    add_element(std::make_unique<vrn_diode>("D1", 1, 0, 1.0, "DM", 0.0), 1, 2);
    add_element(std::make_unique<vrn_diode>("D2", 1, 0, 1.0, "dm", 0.0), 1, 2);
    add_element(std::make_unique<vrn_diode>("D3", 1, 0, 1.0, "DM", 0.0), 1, 2);
    // The parsed thresholds come back as Von and Voff. The current switch after it gets no model
    // text, so its component shows only the name.
    auto& vswitch = add_element(std::make_unique<vrn_vswitch>("S1", 1, 0, 1, 0, "SWM", 0.0), 1, 2);
    ASSERT_TRUE(vswitch.parse_model("SW(VT=1 VH=0.5)"));
    add_element(std::make_unique<vrn_iswitch>("W1", 1, 0, "VC", "CM", 0.0), 1, 2);
    // The coupled inductors are not in the record; only their names are used, again without the
    // first letter. The first two couplings stand at y 180 and 100, and the third opens a new
    // column at x 270 instead of going to 20.
    add_coupling("K1", "L1", "L2", 0.5);
    add_coupling("K2", "L2", "L3", 0.25);
    add_coupling("K3", "L1", "L3", 1);
    // Columns start at the first grid line five steps right of x 100 and two
    // steps below y 200; a model takes six steps, a coupling eight.
    EXPECT_EQ(draw([](script_item& s) { EXPECT_TRUE(s.write_models_and_couplings()); }),
              (entries{"DIODE_Model#2 (150, 180) 0",
                       "2:DeviceName=DM",
                       "DIODE_Model#3 (150, 120) 0",
                       "3:DeviceName=dm",
                       "SW_VModel#4 (150, 60) 0",
                       "4:DeviceName=SWM",
                       "4:Von=1.25V",
                       "4:Voff=0.75V",
                       "SW_IModel#5 (150, 0) 0",
                       "5:DeviceName=CM",
                       "IndM#6 (210, 180) 0",
                       "6:Name=1",
                       "6:ID_L1=1",
                       "6:ID_L2=2",
                       "6:K=0.5",
                       "IndM#7 (210, 100) 0",
                       "7:Name=2",
                       "7:ID_L1=2",
                       "7:ID_L2=3",
                       "7:K=0.25",
                       "IndM#8 (270, 180) 0",
                       "8:Name=3",
                       "8:ID_L1=1",
                       "8:ID_L2=3",
                       "8:K=1"}));
}

TEST_F(ScriptLayoutTest, ModelWithoutEditorComponentEndsModelAndCouplingStep)
{
    // A resistor model, and a switch model with a negative hysteresis (drawn up
    // to its name), each end the step: later models and all couplings are lost.
    struct stop_case {
        // add_stopper puts its element between D1 and S1, so the entries show what is kept from
        // before the stop and what is lost after it.
        const char* name;
        std::function<void()> add_stopper;
        entries expected;
    };
    const stop_case cases[] = {
        {"resistor model",
         [&] { add_resistor("R1", 1, 1, 2, "RM"); },
         {"DIODE_Model#2 (150, 180) 0", "2:DeviceName=DM"}},
        {"negative hysteresis",
         [&] {
             // ASSERT_TRUE returns from this lambda only, so after a failed parse the case still
             // continues to its own comparison.
             auto& stopper = add_element(std::make_unique<vrn_vswitch>("S2", 1, 0, 1, 0, "SWN", 0.0), 1, 2);
             // An on-threshold below the off-threshold writes a negative VH.
             ASSERT_TRUE(stopper.parse_model("SW(VON=0.5 VOFF=1.5)"));
         },
         {"DIODE_Model#2 (150, 180) 0", "2:DeviceName=DM", "SW_VModel#3 (150, 120) 0", "3:DeviceName=SWN"}},
    };
    for (const stop_case& c : cases) {
        SCOPED_TRACE(c.name);
        renew_circuit();
        use_grid(10);
        add_terminal(1, 0, 0);
        add_terminal(2, 100, 200);
        add_element(std::make_unique<vrn_diode>("D1", 1, 0, 1.0, "DM", 0.0), 1, 2);
        // The position matters: models are handled in element order, so D1 is drawn before the
        // stop and SWM of S1 would come after it.
        c.add_stopper();
        auto& vswitch = add_element(std::make_unique<vrn_vswitch>("S1", 1, 0, 1, 0, "SWM", 0.0), 1, 2);
        ASSERT_TRUE(vswitch.parse_model("SW(VT=1 VH=0.5)"));
        add_coupling("K1", "L1", "L2", 0.5);
        // The step returns false although the diode has already been written; what was drawn
        // before the stop stays in the script.
        EXPECT_EQ(draw([](script_item& s) { EXPECT_FALSE(s.write_models_and_couplings()); }), c.expected);
    }
}

// The columns are placed from the extent of the terminals. With none in the record there is no
// place to start, so the step fails before writing, even though D1 names a model.
TEST_F(ScriptLayoutTest, ColumnsNeedTerminals)
{
    add_element(std::make_unique<vrn_diode>("D1", 1, 0, 1.0, "DM", 0.0), 1, 2);
    EXPECT_EQ(draw([](script_item& s) { EXPECT_FALSE(s.write_models_and_couplings()); }), entries{});
}
