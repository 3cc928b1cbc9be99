// The report's word on the editor script: written where, or why not; nothing
// for a netlist.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "report/import_report.h"
#include "report/report_json.h"
#include "report/report_text.h"
#include "script/script_files.h"
#include "support/scratch.h"

namespace {

// The JSON text of s.
std::string quoted(const std::string& s)
{
    // Only quotes and backslashes are escaped, which is enough for the paths and reasons compared
    // here as long as they hold no control characters. The backslash matters for Windows paths,
    // where each one must appear doubled.
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

TEST(ScriptReport, SchematicTellsWhereItsScriptWentOrWhyNot)
{
    const scratch_folder dir("tool-script");
    // Opened in binary so that the copy has the same bytes as the drawing, with no line ends
    // translated.
    std::ifstream in(std::filesystem::path(VRN_SOURCE_DIR) / "tests/script/data/rectifier.ckt",
                     std::ios::binary);
    const std::string drawing = dir.write(
        "rectifier.ckt", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    // The script is expected beside the drawing, under a fixed name that does not depend on the
    // drawing's.
    const std::string script = dir.file("VeltrCkt.vbs").string();

    import_report report = run_import(drawing, {});
    ASSERT_TRUE(report.ok) << report.error;
    // The lines below look into the optional, so the test has to end here if it is empty.
    ASSERT_TRUE(report.script.has_value());
    EXPECT_TRUE(report.script->written);
    EXPECT_NE(text_report(report).find("\nscript: written " + script + "\n"), std::string::npos);
    EXPECT_NE(json_report(report).find("\"script\": {\"path\": " + quoted(script) +
                                       ", \"written\": true, \"reason\": null}"),
              std::string::npos)
        << json_report(report);

    // The partial script cannot be made (the folder takes no new file): the
    // import still succeeds, and the earlier script is gone.
    g_script_folder_refusals = 1;
    // The first run left a script in the folder, which is what gives this run an earlier script to
    // remove.
    report = run_import(drawing, {});
    // Reset before the first check, since a failed ASSERT leaves the test at once and the refusal
    // would carry over into later tests.
    g_script_folder_refusals = 0;
    ASSERT_TRUE(report.ok) << report.error;
    ASSERT_TRUE(report.script.has_value());
    EXPECT_FALSE(report.script->written);
    EXPECT_FALSE(std::filesystem::exists(script));
    const std::string reason = report.script->reason;
    // Only the start and the end clause are compared; what stands between them is left open.
    EXPECT_EQ(reason.rfind("cannot create ", 0), 0u) << reason;
    EXPECT_NE(reason.find("; the earlier script was removed"), std::string::npos) << reason;
    EXPECT_NE(text_report(report).find("\nscript: not written: " + reason + "\n"), std::string::npos);
    EXPECT_NE(json_report(report).find("\"script\": {\"path\": " + quoted(script) +
                                       ", \"written\": false, \"reason\": " + quoted(reason) + "}"),
              std::string::npos)
        << json_report(report);
}

TEST(ScriptReport, NetlistHasNoScript)
{
    const import_report report = run_import(std::string(VRN_SOURCE_DIR) + "/examples/rectifier.spi", {});
    // An empty optional differs from a script that was not written: the text report leaves the
    // line out, while the JSON form keeps the key and gives it null.
    EXPECT_FALSE(report.script.has_value());
    EXPECT_EQ(text_report(report).find("script:"), std::string::npos);
    EXPECT_NE(json_report(report).find("\"script\": null"), std::string::npos);
}
