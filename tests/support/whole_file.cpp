/*
 * Reads a file whole as binary bytes; a file that cannot be opened gives an empty string.
 */
#include "tests/support/whole_file.h"

#include <fstream>
#include <sstream>

namespace qbtest {

std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace qbtest
