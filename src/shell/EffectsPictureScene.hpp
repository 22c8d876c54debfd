#pragma once
// --effects-picture: every scene index shows the test picture of the blits
// and sprite effects (render/EffectsPicture.hpp) instead of the game.
void UseEffectsPictureScenes();
