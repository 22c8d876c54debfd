// Swords: an attack object that follows its owner through the frames of a
// sword type of the database.
#include <algorithm>

#include "data/Database.hpp"
#include "stage/play/Play.hpp"

namespace {

// Gives no type when the number is out of range or the type has no frames, so neither StartSword
// nor SwordStep goes on with it.
const SwordType* SwordOf(const ProjectDatabase& db, int number) {
  if (number < 0 || number >= static_cast<int>(db.swordTypes.size())) return nullptr;
  const SwordType& t = db.swordTypes[static_cast<std::size_t>(number)];
  return t.frames.empty() ? nullptr : &t;
}

}  // namespace

bool cPlay::StartSword(const cChara& owner, const cEdShot& rec) {
  // For a sword, nMoveKind holds the sword type number.
  if (!SwordOf(db_, rec.nMoveKind) || AtCap(shots_.size())) return false;
  auto sh = std::make_unique<cShot>();
  sh->nId = nextShotId_++;
  sh->bSword = true;
  sh->nOwner = owner.nId;
  sh->nSide = owner.Side();
  sh->nForce = std::clamp<int>(rec.bOwnerFaction ? owner.Force() : rec.nFaction, 0, kForceCount - 1);
  sh->rec = rec;
  sh->bFacesRight = owner.FacesRight();
  shots_.push_back(std::move(sh));
  // It takes its place at once; that placing does not count as a sub-step
  // of its first frame.
  shots_.back()->nFrameSteps = -1;
  SwordStep(*shots_.back());
  // Gives false when the first placing already finished the sword.
  return !shots_.back()->bFinished;
}

void cPlay::SwordStep(cShot& sh) {
  const cChara* owner = FindChara(sh.nOwner);
  const SwordType* type = SwordOf(db_, sh.rec.nMoveKind);
  // The sword ends when its owner is missing or removed, its type is lost, or its frames have run
  // out.
  if (!owner || owner->bRemoved || !type || sh.nFrame >= static_cast<int>(type->frames.size())) {
    sh.bFinished = true;
    return;
  }
  const SwordFrame& f = type->frames[static_cast<std::size_t>(sh.nFrame)];
  sh.nShownFrame = sh.nFrame;
  const int k = std::max<int>(1, sh.rec.nSizeHbl);
  const bool right = owner->FacesRight();
  // Placement 1 faces away from the owner.
  sh.bFacesRight = f.nPlacement == 1 ? !right : right;
  sh.w = f.nWidth * k;
  sh.h = f.nHeight * k;
  // The owner's drawn cell.
  const double cl = owner->left - owner->bodyShape.dx, ct = owner->top - owner->bodyShape.dy;
  const int size = owner->nDrawSize;
  const double cr = cl + size - 1, cb = ct + size - 1;
  const double besideRight = cr + 1, besideLeft = cl - sh.w;
  switch (f.nPlacement) {
    case 2:
      // The sword is centred above the cell using integer halves: a size of 32 and a width of 20
      // give cl + 16 - 10.
      sh.left = cl + size / 2 - static_cast<int>(sh.w) / 2;
      sh.top = ct - sh.h;
      break;
    case 3:
      sh.left = cl + size / 2 - static_cast<int>(sh.w) / 2;
      sh.top = cb + 1;
      break;
    default:
      // Any other placement puts the sword beside the cell on its facing side, centred vertically.
      sh.left = sh.bFacesRight ? besideRight : besideLeft;
      sh.top = ct + size / 2 - static_cast<int>(sh.h) / 2;
  }
  // The mirror flags negate the offsets only when the owner faces right.
  sh.left += (right && f.nMirrorX ? -1 : 1) * k * f.nOffsetX;
  sh.top += (right && f.nMirrorY ? -1 : 1) * k * f.nOffsetY;
  sh.bVisible = OnScreen(sh.Box());
  // A duration counts tenths of 6 frames of n sub-steps each, so 2 with n 2 gives 24. A duration
  // of 0 still shows for one sub-step.
  const int steps = std::max(1, f.nDuration * 6 * std::max(1, stage_.s.nSubSteps));
  if (++sh.nFrameSteps >= steps) {
    sh.nFrameSteps = 0;
    ++sh.nFrame;
  }
}
