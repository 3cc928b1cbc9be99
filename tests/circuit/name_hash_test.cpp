// The hash of the name tables: every byte of a name counts, and ignoring case
// a name and its upper-cased text hash alike, at every length the
// word-at-a-time reading splits differently.
#include "circuit/name_hash.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

TEST(NameHash, EveryByteCountsAndCaseIsIgnoredWhenAskedAtEveryLength)
{
    for (std::size_t length = 0; length <= 26; ++length) {
        std::string name;
        for (std::size_t i = 0; i < length; ++i)
            name += static_cast<char>("aBcdEfghIjkLmnoPqrStuvwXyz"[i]);
        SCOPED_TRACE(name);
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(name_hash(name, true), name_hash(upper, true));
        if (length > 0) {
            EXPECT_NE(name_hash(name, false), name_hash(upper, false));
        }
        // A text one byte longer, or with any one byte changed, hashes apart.
        EXPECT_NE(name_hash(name, false), name_hash(name + '\0', false));
        for (std::size_t i = 0; i < length; ++i) {
            std::string changed = name;
            changed[i] = '9';
            EXPECT_NE(name_hash(name, false), name_hash(changed, false)) << i;
            EXPECT_NE(name_hash(name, true), name_hash(changed, true)) << i;
        }
    }
}
