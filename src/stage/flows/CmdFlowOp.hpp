#pragma once
// "フローの操作": starts, ends, pauses, resumes, deletes or stops flows of
// the executing character or of one of its targets.
#include "stage/flows/CmdCall.hpp"

int CmdFlowOp(CmdCall& call);
