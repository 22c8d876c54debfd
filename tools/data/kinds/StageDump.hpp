#pragma once
// How the files that hold a stage (stages, replays) read it for a dump: by
// default everything the file holds, as loaded with the game folder's project
// and common palette (which `common` receives).
#include "../Kinds.hpp"
#include "stage/CommonPalette.hpp"
#include "stage/Stage.hpp"

StageReadContext StageDumpContext(int version, const DumpMode& mode, cCommonPalette& common);
