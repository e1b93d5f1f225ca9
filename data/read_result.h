#pragma once
// What a read of a data file returns: the record it read, or why it failed. The data layer
// reads and checks and writes its report lines; it shows no box and decides nothing: whoever
// asked for the read says why in a box, declines, or closes the program.
#include <memory>
#include <string>
#include <utility>

// Why a read failed.
enum READFAILURE {
    READFAILURE_NONE,
    READFAILURE_CANNOTOPEN,  // the file cannot be opened, or its contents cannot be read at all
    READFAILURE_DAMAGED,     // cut short or malformed: the reader stopped inside it
    READFAILURE_REFUSED,     // read whole, but a check refused a value (an index past its list)
    READFAILURE_UNPLAYABLE,  // read whole and sound, but the game cannot use it (no hero placed)
};

// The file, what is wrong with it, and where.
struct READPROBLEM {
    READFAILURE kind = READFAILURE_NONE;
    std::string file;  // as the program names it
    // What the read met and where ("the file ends inside a value of 4 bytes (at byte 812 of
    // 1624)"), the field a check refused and its value, or why the file could not be opened or
    // read (in Japanese with the English after it, as a box says it); empty when nothing more
    // can be said.
    std::string why;
};

template <class T>
class cReadResult {
public:
    cReadResult(std::unique_ptr<T> record) : m_Record(std::move(record)) {}
    cReadResult(READPROBLEM problem) : m_Problem(std::move(problem)) {}

    // Whether the read succeeded: then the record is there to take.
    explicit operator bool() const { return m_Record != nullptr; }
    T& operator*() const { return *m_Record; }
    T* operator->() const { return m_Record.get(); }
    // Why the read failed (kind READFAILURE_NONE after one that succeeded).
    const READPROBLEM& Problem() const { return m_Problem; }

private:
    std::unique_ptr<T> m_Record;
    READPROBLEM m_Problem;
};
