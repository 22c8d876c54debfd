// Warping ("ワープ"): an immediate change of position, on every tick of the
// command, kept only where the character fits.
#include "stage/flows/CmdMove.hpp"
#include "stage/flows/CmdMoveCommon.hpp"

int Warp(CmdCall& call) {
  if (!call.cmd.move) return 0;
  const cEdMove& m = *call.cmd.move;
  cChara& c = call.self;
  cPlay& play = call.play;
  const double dist = (m.nDist + static_cast<double>(m.nDistClone) * c.nClone) * 16;
  // A warp may move any character up or down; the controller's diagonals
  // still count as left and right for a character that cannot fly.
  const bool vertical = MovesVertically(c);
  double left = c.left, top = c.top;
  bool byScreen = false;
  if (m.nMode == 0) {
    MovePoint u = UnitOf(ResolveDir(m.nDir, c.FacesRight(), InputDirNow(play, c), vertical));
    left += u.x * dist;
    top += u.y * dist;
  } else if (m.nMode >= 1 && m.nMode <= 4) {
    const cChara* t = play.FindChara(c.targets[static_cast<std::size_t>(m.nMode - 1)]);
    if (!t || t->bRemoved) return 0;
    MovePoint centre = CentreOf(*t);
    MovePoint u = UnitOf(ResolveDir(m.nDir, t->FacesRight(), InputDirNow(play, c), vertical));
    left = centre.x - c.Width() / 2 + u.x * dist;
    top = centre.y - c.Height() / 2 + u.y * dist;
  } else if (m.nMode == 5) {
    MovePoint off = TargetOffsets(m, m.nCoord == 0 && c.FacesRight());
    if (m.nCoord == 0) {
      left += off.x;
      top += off.y;
    } else {
      // The drawn cell's top-left on the map block (or the screen's), plus the dots.
      const double originX = m.nCoord == 2 ? play.camX.pos : kMapMarginDots;
      const double originY = m.nCoord == 2 ? play.camY.pos : kMapMarginDots;
      left = originX + off.x + c.bodyShape.dx;
      top = originY + off.y + c.bodyShape.dy;
      byScreen = m.nCoord == 2;
    }
  } else {
    return 0;
  }
  if (!play.PlaceAt(c, left, top)) return 0;
  if (byScreen) {
    c.bHoldDrawX = c.bHoldDrawY = true;
    c.heldX = c.left - c.bodyShape.dx - play.camX.pos;
    c.heldY = c.top - c.bodyShape.dy - play.camY.pos;
  }
  return 0;
}
