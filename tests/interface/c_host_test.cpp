// The public header seen from a C host (c_host.c).
#include <gtest/gtest.h>

#include <cstddef>

#include "vrncircuit/vrncircuit.h"

extern "C" std::size_t c_host_winding_record_size(void);
extern "C" int c_host_session(void);

TEST(CHost, RecordsHaveTheSameLayoutAsInCpp)
{
    EXPECT_EQ(c_host_winding_record_size(), sizeof(winding_record));
}

TEST(CHost, CallsTheLibraryFromC)
{
    EXPECT_EQ(c_host_session(), 0);
}
