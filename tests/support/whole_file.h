#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kestrel::testing {

// A file's bytes as they are; empty when it cannot be read (the tests compare, so that shows).
inline std::string readWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kestrel::testing
