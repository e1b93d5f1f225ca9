#pragma once
// The whole of a file as bytes, for tests that compare or reuse what a file holds.
#include <filesystem>
#include <string>

namespace qbtest {

// Empty when the file cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace qbtest
