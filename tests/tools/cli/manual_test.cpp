// The installed manual page and bash completion are the texts the option
// table makes; VRN_UPDATE_GOLDEN=1 rewrites the files after a change.
#include "cli/manual.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/options.h"

namespace {

// Ends in a slash because the callers append bare file names; it points into the source tree, so
// an update run rewrites the sources' own copies.
const std::string k_tool_dir = std::string(VRN_SOURCE_DIR) + "/tools/vrn-import/cli/";

// With the variable set to exactly "1" the file is overwritten and nothing is compared; any other
// value still compares.
void expect_file_holds(const std::string& path, const std::string& text)
{
    const char* update = std::getenv("VRN_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    // Binary mode keeps line ends as stored, so the comparison is byte for byte. A file that
    // cannot be opened reads as empty text.
    std::ifstream file(path, std::ios::binary);
    std::stringstream held;
    held << file.rdbuf();
    EXPECT_EQ(held.str(), text) << path << " differs from what the option table makes; "
                                << "VRN_UPDATE_GOLDEN=1 rewrites it";
}

}  // namespace

TEST(Manual, InstalledFilesAreMadeFromTheOptionTable)
{
    expect_file_holds(k_tool_dir + "vrn-import.1", manual_page(VRN_PROJECT_VERSION));
    expect_file_holds(k_tool_dir + "vrn-import.bash", bash_completion());
}

TEST(Manual, EveryOptionIsInBoth)
{
    const std::string page = manual_page("1");
    const std::string completion = bash_completion();
    for (const option_row& row : option_table()) {
        SCOPED_TRACE(row.name);
        std::string escaped;
        // The page writes each hyphen as a roff escape: --json is searched as \fB\-\-json\fR,
        // whose closing \fR keeps --winding from matching inside --winding-file.
        for (const char c : std::string(row.name))
            escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.find("\\fB" + escaped + "\\fR"), std::string::npos);
        EXPECT_NE(completion.find(row.name), std::string::npos);
        // A row without choices holds null, which find must not be given.
        if (row.choices != nullptr) {
            EXPECT_NE(completion.find(row.choices), std::string::npos);
        }
    }
}
