#pragma once
// The pictures of the project's sword list, loaded when the stage scene
// starts, each in a plain and a flipped copy, and the drawing of one sword.
#include <memory>
#include <vector>

#include "render/Surface.hpp"

struct SwordType;
class cShot;

class SwordPictures {
 public:
  SwordPictures() = default;
  ~SwordPictures();
  SwordPictures(const SwordPictures&) = delete;
  SwordPictures& operator=(const SwordPictures&) = delete;

  // Loads the picture of every sword type from 1 on; one that does not load
  // is reported, and swords of that type are not drawn.
  void Load(const std::vector<SwordType>& types);
  // Draws the sword at screen (x, y): its frame's rectangle of its type's
  // picture (the flipped copy when it faces right), stretched to its box when
  // the box is larger than the frame.
  void Draw(DDSURFACEDATA* dst, const std::vector<SwordType>& types, const cShot& sword, int x, int y) const;

 private:
  struct Copies {
    std::unique_ptr<DDSURFACEDATA> plain, flipped;
  };
  void Release();
  std::vector<Copies> pictures_;  // by type; empty copies: none
};
