/*
 * Collects the repairs that readers note while loading and turns them into report lines. A
 * thread-local pointer names the innermost cRepairReport alive on the thread. Each report keeps
 * the one it hides and puts it back when destroyed, so nested loads stack. Notes are merged by
 * field and value, and their wording comes from the index rule whose nRepair names the field.
 */
#include "data/value_repairs.h"

#include <utility>

#include "data/index_checks.h"
#include "shell/format.h"
#include "shell/log.h"

namespace {

thread_local cRepairReport* t_lpReport = nullptr;

const INDEXRULE* RepairRule(REPAIRFIELD field)
{
    // A linear search of the rule table; a field that no rule names yields no line.
    for (const INDEXRULE& rule : IndexRules())
        if (rule.nRepair == field) return &rule;
    return nullptr;
}

}  // namespace

void NoteRepair(REPAIRFIELD field, std::int64_t value)
{
    if (t_lpReport) t_lpReport->Note(field, value);
}

cRepairReport::cRepairReport(std::string file) : m_strFile(std::move(file)), m_lpOuter(t_lpReport)
{
    t_lpReport = this;
}

cRepairReport::~cRepairReport() { t_lpReport = m_lpOuter; }

void cRepairReport::Note(REPAIRFIELD field, std::int64_t value)
{
    // A repeat of the same field and value counts up instead of adding a note: three notes of one
    // field with value 7 make one line ending "(3 times)".
    for (NOTE& note : m_Notes) {
        if (note.field == field && note.value == value) {
            ++note.count;
            return;
        }
    }
    m_Notes.push_back({field, value, 1});
}

std::vector<std::string> cRepairReport::Lines() const
{
    std::vector<std::string> lines;
    for (const NOTE& note : m_Notes) {
        const INDEXRULE* rule = RepairRule(note.field);
        if (!rule) continue;
        std::string line;
        // The rule supplies the field's name, the list it indexes and what a bad value was
        // repaired to.
        FormatString(line, "%s : %s: %lld is not an entry of %s; repaired to %s", m_strFile.c_str(), rule->field,
                     static_cast<long long>(note.value), rule->list, rule->repairedTo);
        if (note.count > 1) line += " (" + std::to_string(note.count) + " times)";
        lines.push_back(std::move(line));
    }
    return lines;
}

void cRepairReport::Commit()
{
    // A stage is read again at each entry: its repairs are said at the first.
    for (const std::string& line : Lines())
        if (FirstInReport(line)) ReportLog("%s", line.c_str());
    // Cleared, so a second Commit writes nothing that the first already wrote.
    m_Notes.clear();
}
