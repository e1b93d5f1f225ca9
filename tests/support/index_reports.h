#pragma once
// The error-check log written into a folder of its own while it lives, and how many times it
// names a bad index.
#include <string>

#include "shell/log.h"
#include "tests/support/temp_folder.h"

namespace qbtest {

class cIndexReports {
public:
    cIndexReports()
    {
        m_Folder.ChangeInto();
        SetEcLogFile(1, "ec.txt");
    }
    ~cIndexReports() { SetEcLogFile(0, "ec.txt"); }
    cIndexReports(const cIndexReports&) = delete;
    cIndexReports& operator=(const cIndexReports&) = delete;

    int Count() const
    {
        if (!m_Folder.Exists("ec.txt")) return 0;
        const std::string log = m_Folder.ReadFile("ec.txt");
        int count = 0;
        for (std::size_t at = log.find("err V["); at != std::string::npos; at = log.find("err V[", at + 1)) ++count;
        return count;
    }

private:
    cTempFolder m_Folder;
};

}  // namespace qbtest
