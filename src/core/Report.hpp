#pragma once
// The machine section at the head of the report.
void ReportSystemInfo();
