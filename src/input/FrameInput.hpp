#pragma once
// What the frame loop asks of the game pad.
// (Placeholder until the pad exists.)

// Polls player slot 0 once per frame.
void PollFramePad();
// The menu scenes' filters on player slot 0: repeated directions, one button
// per frame.
void ApplyMenuFilters();
