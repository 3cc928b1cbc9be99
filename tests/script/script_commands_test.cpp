// The editor commands: components with their leads, grounds, wires and
// property changes, compared as logical script lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "script/script_commands.h"
#include "script_fixture.h"

namespace {

class ScriptCommandsTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The expected lead coordinates depend on this step: two steps out from x 100 is 120, and
        // one step is 110.
        grid_unit = 10;
        open_script();
    }

    // Reading the text closes the script, so a test that goes on writing must call open_script
    // again first.
    std::string logical_lines() { return unwrap(close_script()); }

    static placement at(std::int32_t x, std::int32_t y, std::int32_t code = 0, bool flip = false)
    {
        placement p;
        p.x = x;
        p.y = y;
        p.angle_code = code;
        p.flip = flip;
        return p;
    }

    // The wire line of item id through two points given in editor coordinates.
    static std::string wire(const char* id, const char* p1, const char* p2)
    {
        // The coordinates are pasted in as text, so a comparison also checks how each number is
        // formatted, not just its value.
        return std::string("oEditor.CreateWire Array(\"NAME:WireData\", \"Id:=\", \"") + id +
               "\", \"Points:=\", Array(\"(" + p1 + ")\", \"(" + p2 +
               ")\")), Array(\"NAME:Attributes\", \"Page:=\", 1) \n";
    }
};

// The line for an item numbered 7 at (100, 200) with angle code 1. One drawing unit is written as
// 0.000254, so 100 becomes 0.0254 and 200 becomes 0.0508, and the code becomes 90 degrees.
const char* const k_component_line =
    "oEditor.CreateComponent Array(\"NAME:ComponentProps\", \"Name:=\", \"Res\", \"Id:=\", \"7\"), "
    "Array(\"NAME:Attributes\", \"Page:=\", 1, \"X:=\", 0.0254, \"Y:=\", 0.0508, \"Angle:=\", 90, "
    "\"Flip:=\", false) \n";

}  // namespace

TEST_F(ScriptCommandsTest, CommandsReadAsTheEditorExpects)
{
    // An item's number is the counter plus one, so 6 gives the 7 in k_component_line. The counter
    // has to be set before the item is constructed.
    next_item_id = 6;
    script_item res("Res", circuit_.get());
    EXPECT_TRUE(res.create_component(at(100, 200, 1), 0, 1));
    const std::int64_t xs[] = {100, 100};
    const std::int64_t ys[] = {200, 300};
    EXPECT_TRUE(res.create_wire(xs, ys, 2));
    // Number and unit are joined without a space, giving "10ohm".
    EXPECT_TRUE(res.change_number_property("R", 10, "ohm"));
    EXPECT_EQ(logical_lines(),
              std::string(k_component_line) + wire("7", "0.0254, 0.0508", "0.0254, 0.0762") +
                  "oEditor.ChangeProperty Array(\"NAME:AllTabs\", Array(\"NAME:PassedParameterTab\", "
                  "Array(\"NAME:PropServers\", \"CompInst@Res;7\"), Array(\"NAME:ChangedProps\", "
                  "Array(\"NAME:R\", \"OverridingDef:=\", true, \"Value:=\", \"10ohm\"))))\n");
}

TEST_F(ScriptCommandsTest, AngleCodeTwoIsDrawnUnturnedWithFlipInverted)
{
    struct angle_case {
        std::int32_t code;
        bool flip;
        const char* written;
    };
    // Apart from code 2, the angle is the code times 90 and is not brought into one turn: -1 gives
    // -90 and 5 gives 450. Code 2 gives 0 and the opposite flip, so a flip that was already set is
    // cleared.
    const angle_case cases[] = {
        {0, false, "\"Angle:=\", 0, \"Flip:=\", false) "},
        {1, false, "\"Angle:=\", 90, \"Flip:=\", false) "},
        {2, false, "\"Angle:=\", 0, \"Flip:=\", true) "},
        {2, true, "\"Angle:=\", 0, \"Flip:=\", false) "},
        {-1, false, "\"Angle:=\", -90, \"Flip:=\", false) "},
        {5, true, "\"Angle:=\", 450, \"Flip:=\", true) "},
    };
    for (const angle_case& c : cases) {
        SCOPED_TRACE(c.code);
        open_script();
        script_item item("Res", circuit_.get());
        EXPECT_TRUE(item.emit_attributes(at(0, 0, c.code, c.flip)));
        const std::string text = logical_lines();
        // Comparing from the angle onwards leaves out the part before it, so the cases depend on
        // neither position nor page.
        EXPECT_EQ(text.substr(text.find("\"Angle:=\"")), c.written);
    }
}

TEST_F(ScriptCommandsTest, ComponentIsCreatedOnceWithItsLeads)
{
    next_item_id = 6;
    script_item res("Res", circuit_.get());
    // A negative lead length asks for a pair of leads of that length on opposite sides, the one in
    // the given direction first. Here they run from x 120 to 150 and from 80 to 50.
    EXPECT_TRUE(res.create_component(at(100, 200, 1), -30, 0));
    // The second call is refused and must add nothing, since the text below holds a single
    // component line.
    EXPECT_FALSE(res.create_component(at(100, 200, 1), -30, 0));
    // Two leads 30 units long, each starting two grid steps out: towards +x, then -x.
    EXPECT_EQ(logical_lines(), std::string(k_component_line) +
                                   wire("7", "0.03048, 0.0508", "0.0381, 0.0508") +
                                   wire("7", "0.02032, 0.0508", "0.0127, 0.0508"));

    struct lead_case {
        std::int32_t lead;
        std::int32_t direction;
        std::string leads;
    };
    // A lead of 0 draws none and a positive one draws a single lead. Direction 1 runs towards +y,
    // from y 220 to 250, and -1 means the same as 3, towards -y from 180 to 150. The component's
    // angle code is 1 throughout, so the leads follow the direction argument and not the angle.
    const lead_case cases[] = {
        {0, 0, ""},
        {30, 1, wire("7", "0.0254, 0.05588", "0.0254, 0.0635")},
        {30, -1, wire("7", "0.0254, 0.04572", "0.0254, 0.0381")},
        {-30, 3,
         wire("7", "0.0254, 0.04572", "0.0254, 0.0381") + wire("7", "0.0254, 0.05588", "0.0254, 0.0635")},
    };
    for (const lead_case& c : cases) {
        SCOPED_TRACE(c.lead);
        open_script();
        next_item_id = 6;
        script_item item("Res", circuit_.get());
        EXPECT_TRUE(item.create_component(at(100, 200, 1), c.lead, c.direction));
        const std::string text = logical_lines();
        // Cuts off the component's own line, which ends at the first newline, and leaves just the
        // leads.
        EXPECT_EQ(text.substr(text.find('\n') + 1), c.leads);
    }
}

TEST_F(ScriptCommandsTest, GroundCarriesItemIdAndOneLeadOneStepOut)
{
    next_item_id = 3;
    // A ground's line carries an id but no component name, so the item can be made with a null
    // one.
    script_item script(nullptr, circuit_.get());
    // The ground never counts as created: each call draws one more.
    EXPECT_TRUE(script.create_ground(at(100, 200, 2), 0));
    EXPECT_TRUE(script.create_ground(at(100, 200, 2), 30));
    const std::string ground =
        "oEditor.CreateGround Array(\"NAME:GroundProps\", \"Id:=\", \"4\"), Array(\"NAME:Attributes\", "
        "\"Page:=\", 1, \"X:=\", 0.0254, \"Y:=\", 0.0508, \"Angle:=\", 0, \"Flip:=\", true) \n";
    // The lead runs in the angle code's direction (2, towards -x) from one grid step out.
    EXPECT_EQ(logical_lines(), ground + ground + wire("4", "0.02286, 0.0508", "0.01524, 0.0508"));
}

TEST_F(ScriptCommandsTest, WireNeedsTwoPoints)
{
    script_item item("Res", circuit_.get());
    const std::int64_t xs[] = {0, 40, 40};
    const std::int64_t ys[] = {0, 0, -40};
    // The count decides, not the arrays: three points are at hand, yet a count of 1 or 0 is
    // refused before anything is written.
    EXPECT_FALSE(item.create_wire(xs, ys, 1));
    EXPECT_FALSE(item.create_wire(xs, ys, 0));
    EXPECT_EQ(logical_lines(), "");
    open_script();
    // The item keeps its number 1 in the reopened script, and y keeps its sign: -40 is written as
    // -0.01016.
    EXPECT_TRUE(item.create_wire(xs, ys, 3));
    EXPECT_EQ(logical_lines(),
              "oEditor.CreateWire Array(\"NAME:WireData\", \"Id:=\", \"1\", \"Points:=\", "
              "Array(\"(0, 0)\", \"(0.01016, 0)\", \"(0.01016, -0.01016)\")), "
              "Array(\"NAME:Attributes\", \"Page:=\", 1) \n");
    // Points in the drawing's 32-bit coordinates are written alike.
    open_script();
    const std::int32_t xs32[] = {0, 40, 40};
    const std::int32_t ys32[] = {0, 0, -40};
    EXPECT_FALSE(item.create_wire(xs32, ys32, 1));
    EXPECT_TRUE(item.create_wire(xs32, ys32, 3));
    EXPECT_EQ(logical_lines(),
              "oEditor.CreateWire Array(\"NAME:WireData\", \"Id:=\", \"1\", \"Points:=\", "
              "Array(\"(0, 0)\", \"(0.01016, 0)\", \"(0.01016, -0.01016)\")), "
              "Array(\"NAME:Attributes\", \"Page:=\", 1) \n");
}

TEST_F(ScriptCommandsTest, PropertyChangeAddressesComponentByNameAndId)
{
    next_item_id = 6;
    script_item res("Res", circuit_.get());
    // An empty or null value is refused and leaves the script empty.
    EXPECT_FALSE(res.change_property("R", ""));
    EXPECT_FALSE(res.change_property("R", nullptr));
    EXPECT_EQ(logical_lines(), "");

    struct address_case {
        std::int64_t id_override;
        const char* name_override;
        const char* address;
    };
    // Only a positive override replaces the item's id; 0 and -4 both fall back to its own 7. A
    // null name likewise falls back to the item's name.
    const address_case cases[] = {
        {0, nullptr, "CompInst@Res;7"},
        {-4, nullptr, "CompInst@Res;7"},
        {12, "Cap", "CompInst@Cap;12"},
    };
    for (const address_case& c : cases) {
        SCOPED_TRACE(c.address);
        open_script();
        // With a null unit the value is the bare number, "0.001".
        EXPECT_TRUE(res.change_number_property("C", 0.001, nullptr, c.id_override, c.name_override));
        EXPECT_EQ(logical_lines(),
                  std::string("oEditor.ChangeProperty Array(\"NAME:AllTabs\", "
                              "Array(\"NAME:PassedParameterTab\", Array(\"NAME:PropServers\", \"") +
                      c.address +
                      "\"), Array(\"NAME:ChangedProps\", Array(\"NAME:C\", \"OverridingDef:=\", "
                      "true, \"Value:=\", \"0.001\"))))\n");
    }
}

// Every id is written as a whole number, and the counter goes on past a million
// and past 2^31 without wrapping: a component, its leads, its ground and the
// ground's lead carry the same id, and its property change addresses it.
TEST_F(ScriptCommandsTest, IdsAreWholeNumbersPastAMillionAndPast2To31)
{
    struct id_case {
        std::int64_t start;
        std::vector<std::string> ids;
    };
    // Each start is chosen so that the three ids cross the limit: the first case passes from
    // 999999 to 1000000, the second from 2147483647, the largest int32, to 2147483648.
    const id_case cases[] = {
        {999998, {"999999", "1000000", "1000001"}},
        {2147483646, {"2147483647", "2147483648", "2147483649"}},
    };
    for (const id_case& c : cases) {
        SCOPED_TRACE(c.start);
        open_script();
        next_item_id = c.start;
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            script_item res("Res", circuit_.get());
            // The negative length gives two leads, while the ground's positive 10 below gives one,
            // which makes five ids for each item.
            EXPECT_TRUE(res.create_component(at(0, 0), -30, 0));
            EXPECT_TRUE(res.create_ground(at(0, 0), 10));
            EXPECT_TRUE(res.change_property("R", "1ohm"));
        }
        // The counter moves once for each item, however many commands that item writes.
        EXPECT_EQ(next_item_id, c.start + static_cast<std::int64_t>(c.ids.size()));
        const std::string text = logical_lines();
        // Each text that follows key up to the next quote, in script order.
        const auto values_after = [&text](const std::string& key) {
            std::vector<std::string> values;
            for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
                const std::size_t first = at + key.size();
                // The value ends at the next quote, so an id written with a fraction or an
                // exponent would show up here whole and fail the comparison.
                values.push_back(text.substr(first, text.find('"', first) - first));
            }
            return values;
        };
        const std::vector<std::string> ids = values_after("\"Id:=\", \"");
        const std::vector<std::string> addresses = values_after("\"CompInst@Res;");
        std::vector<std::string> expected_ids;
        for (const std::string& id : c.ids)
            expected_ids.insert(expected_ids.end(), 5, id);  // component, two leads, ground, its lead
        EXPECT_EQ(ids, expected_ids);
        // Each item changes one property, so its id appears once among the addresses.
        EXPECT_EQ(addresses, c.ids);
    }
}

TEST_F(ScriptCommandsTest, NothingIsWrittenWithoutScriptFile)
{
    // SetUp has opened a script, so it must be closed to leave the commands without a file.
    close_script();
    script_item item("Res", circuit_.get());
    const std::int64_t xs[] = {0, 40};
    const std::int64_t ys[] = {0, 0};
    EXPECT_FALSE(item.create_component(at(0, 0), -30, 0));
    // A call that wrote nothing must not mark the item as created, because a created item refuses
    // create_component from then on.
    EXPECT_FALSE(item.created);
    EXPECT_FALSE(item.create_ground(at(0, 0), 10));
    EXPECT_FALSE(item.create_wire(xs, ys, 2));
    EXPECT_FALSE(item.draw_lead(at(0, 0), 10, 0, 2));
    EXPECT_FALSE(item.change_property("R", "1ohm"));
}
