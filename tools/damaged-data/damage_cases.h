#pragma once
// The damaged files the damaged-data tool writes: each case is one of the demo's data files
// with one kind of damage, written into a folder of its own under the path the game reads it
// from, so that copying the folder over the demo puts the damaged file in its place.
#include <functional>
#include <span>
#include <string>

// The demo's data files as loaded from its folder, which a case copies and damages.
struct DEMODATA;

struct DAMAGECASE {
    const char* name;      // the folder of the case
    const char* file;      // the file it damages, as the program names it
    const char* what;      // the damage, in a few words
    // Writes the damaged file at `file`, relative to the working folder. False when the demo
    // lacks what the damage needs or the file cannot be written, with the reason in error.
    std::function<bool(const DEMODATA& demo, std::string& error)> write;
};

std::span<const DAMAGECASE> DamageCases();

// Builds the demo into `demoFolder` and writes every case (or those named in `only`) into
// `casesFolder`/NAME/. False, with the reason in error, when one cannot be written.
bool WriteDamageCases(const std::string& demoFolder, const std::string& casesFolder, std::span<const std::string> only,
                      std::string& error);
