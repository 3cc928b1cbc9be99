// The hash of the diagnosis's name tables: every byte of a name counts, and
// with the case bit masked a name and its upper-cased text hash alike, at
// every length the word-at-a-time reading splits differently.
#include "diagnostics/name_hash.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

TEST(NameHash, EveryByteCountsAndTheCaseBitIsMaskedAtEveryLength)
{
    for (std::size_t length = 0; length <= 26; ++length) {
        std::string name;
        for (std::size_t i = 0; i < length; ++i)
            name += static_cast<char>("aBcdEfghIjkLmnoPqrStuvwXyz"[i]);
        SCOPED_TRACE(name);
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(masked_name_hash(name, 0xDF), masked_name_hash(upper, 0xDF));
        if (length > 0) {
            EXPECT_NE(masked_name_hash(name, 0xFF), masked_name_hash(upper, 0xFF));
        }
        // A text one byte longer, or with any one byte changed, hashes apart.
        EXPECT_NE(masked_name_hash(name, 0xFF), masked_name_hash(name + '\0', 0xFF));
        for (std::size_t i = 0; i < length; ++i) {
            std::string changed = name;
            changed[i] = '9';
            EXPECT_NE(masked_name_hash(name, 0xFF), masked_name_hash(changed, 0xFF)) << i;
            EXPECT_NE(masked_name_hash(name, 0xDF), masked_name_hash(changed, 0xDF)) << i;
        }
    }
}
