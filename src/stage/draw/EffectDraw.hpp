#pragma once
// The pictures of the project's effect list, loaded when the stage scene
// starts, and the drawing of the play's running effects (hit effects) over
// the characters.
#include <memory>
#include <vector>

#include "render/Surface.hpp"

struct EffectEntry;
class cPlay;

class EffectPictures {
 public:
  EffectPictures() = default;
  ~EffectPictures();
  EffectPictures(const EffectPictures&) = delete;
  EffectPictures& operator=(const EffectPictures&) = delete;

  // Loads the picture of every entry from 1 on; one that does not load is
  // reported, and effects of that entry are not drawn.
  void Load(const std::vector<EffectEntry>& entries);
  // Draws each running effect of the play: the cell of its current frame
  // (cells lie side by side in the picture), at its world position less the
  // camera, stretched to its size when scaled.
  void Draw(DDSURFACEDATA* dst, const cPlay& play) const;

 private:
  void Release();
  std::vector<std::unique_ptr<DDSURFACEDATA>> pictures_;  // by entry; null: none
};
