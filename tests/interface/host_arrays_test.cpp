// The one allocator pair of the arrays handed to the host.
#include <gtest/gtest.h>

#include <cstdint>

#include "interface/host_arrays.h"
#include "vrncircuit/vrncircuit.h"

// The tests check that allocate_host_array returns zeroed memory that knows its own record count,
// and that release_host_array frees it and nulls the caller's pointer. No record type is passed at
// release, so one function serves name_entry and source_type_record alike.
TEST(HostArrays, RecordsAreZeroedAndCounted)
{
    auto* names = static_cast<name_entry*>(allocate_host_array(3, sizeof(name_entry)));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(host_array_count(names), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(names[i].name[0], '\0');
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(names) % alignof(std::int32_t), 0u);
    release_host_array(&names);
    EXPECT_EQ(names, nullptr);
}

TEST(HostArrays, NothingToAllocateOrReleaseIsAccepted)
{
    EXPECT_EQ(allocate_host_array(0, sizeof(name_entry)), nullptr);
    EXPECT_EQ(allocate_host_array(4, 0), nullptr);
    // The byte size, SIZE_MAX / 2 times 512, does not fit in size_t. A wrapped product would give
    // a block far smaller than the count promises.
    EXPECT_EQ(allocate_host_array(SIZE_MAX / 2, sizeof(name_entry)), nullptr);
    EXPECT_EQ(host_array_count(nullptr), 0u);
    void* none = nullptr;
    release_host_array(&none);
    release_host_array(static_cast<void**>(nullptr));
    release_host_array(static_cast<name_entry**>(nullptr));
    EXPECT_EQ(none, nullptr);
}

TEST(HostArrays, OneReleaseForEveryRecordType)
{
    void* sources = allocate_host_array(2, sizeof(source_type_record));
    void* names = allocate_host_array(5, sizeof(name_entry));
    ASSERT_NE(sources, nullptr);
    ASSERT_NE(names, nullptr);
    release_host_array(&sources);
    release_host_array(&names);
    EXPECT_EQ(sources, nullptr);
    EXPECT_EQ(names, nullptr);
}
