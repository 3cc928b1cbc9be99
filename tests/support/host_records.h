// Host records for tests that call the exported functions as a host does.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "vrncircuit/vrncircuit.h"

// A winding record as the host declares it: every byte zero but the given fields.
inline winding_record make_winding(const char* name, double initial_current = 0, std::int32_t tag = 0,
                                   std::uint8_t non_strand = 0)
{
    winding_record record;
    std::memset(&record, 0, sizeof record);
    std::snprintf(record.name, sizeof record.name, "%s", name);
    record.initial_current = initial_current;
    record.tag = tag;
    record.non_strand = non_strand;
    return record;
}

// The names of the first count entries of a name list the library returned.
inline std::vector<std::string> names_of(const name_entry* entries, std::int32_t count)
{
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < count; ++i)
        out.emplace_back(entries[i].name);
    return out;
}
