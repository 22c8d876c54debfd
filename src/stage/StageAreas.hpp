#pragma once
// Stages made of areas: a stage file named "name-N.stg4_NNN" is area N of the
// stage "name", and a stage clear may lead straight to another area.
#include <string>

// The area number of a stage file: the number after the last "-" of its file
// name (before the extension); 1 when the name has none.
int StageAreaNumber(const std::string& path);

// The stage file of area `area` of the stage that `path` belongs to: its
// folder and name up to the last "-" (the whole name when it has none),
// then "-", the area number and the stage extension ("%s-%d.%s").
std::string StageAreaPath(const std::string& path, int area);
