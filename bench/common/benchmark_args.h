// The command line as this benchmark library reads it.
#pragma once

#include <string>
#include <vector>

// This benchmark library reads --benchmark_min_time as plain seconds; newer
// ones want a unit ("0.05s"), which is how bench/README.md writes it. Returns argv
// with the unit dropped; pass Pointers() of it to benchmark::Initialize.
class BenchmarkArgs {
public:
    BenchmarkArgs(int argc, char** argv) : m_args(argv, argv + argc) {
        for (std::string& arg : m_args)
            if (arg.rfind("--benchmark_min_time=", 0) == 0 && arg.back() == 's')
                arg.pop_back();
        for (std::string& arg : m_args)
            m_pointers.push_back(arg.data());
    }
    int* Count() {
        m_count = int(m_pointers.size());
        return &m_count;
    }
    char** Pointers() { return m_pointers.data(); }

private:
    std::vector<std::string> m_args;
    std::vector<char*> m_pointers;
    int m_count = 0;
};
