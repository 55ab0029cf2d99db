#pragma once
// The process's resident memory as the kernel counts it, for "peakMB" counters: what a step holds at
// its highest, heap and mapped buffers alike, which the allocator's own statistics miss.

#include <fstream>
#include <string>
#include <string_view>

namespace orvanta::bench {

// A field of /proc/self/status in MB ("VmRSS", "VmHWM").
inline double statusMB(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
            return std::stod(line.substr(field.size() + 1)) * 1024 / 1e6; // kB
    return 0;
}

// The peak resident memory starts again from the current one.
inline void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace orvanta::bench
