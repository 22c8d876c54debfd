#pragma once
// Batches of textured draws and of fills (Direct3D), for the copy and fill
// routines (not for other code).
#include "render/Blit.hpp"
#include "render/Quad.hpp"

// One collected copy: the records already resolved; `lpKeyTarget` is the
// destination as the caller named it (its key colour is used for the clear
// of an unkeyed copy of a keyed source).
struct BatchItem {
  DDSURFACEDATA* lpDst = nullptr;
  DDSURFACEDATA* lpKeyTarget = nullptr;
  DDSURFACEDATA* lpSrc = nullptr;
  BLTRECT r;
  QuadState st;
  bool bKeyed = false;
  long nSortKey = 0;
};

struct FillItem {
  DDSURFACEDATA* lpDst = nullptr;
  int x = 0, y = 0, w = 0, h = 0;
  DWORD dwColor = 0;
};

// True while DDBeginBatch .. DDEndBatch collects copies.
bool BatchOpen();
// Appends a copy, giving it its sort key.
void BatchAppend(BatchItem item);
bool FillBatchOpen();
void FillBatchAppend(const FillItem& item);

// Draws one copy in the quad form (Blit.cpp) and one fill (Fill.cpp).
int DrawQuadItem(const BatchItem& item);
void DrawFillItem(const FillItem& item);

// The composite effects draw their strips in an unsorted batch of their own.
// A batch that is already open is drawn first and opened again afterwards, so
// nothing it collected is lost and the drawing order stays as called.
class UnsortedBatchScope {
 public:
  UnsortedBatchScope();
  ~UnsortedBatchScope();
  UnsortedBatchScope(const UnsortedBatchScope&) = delete;
  UnsortedBatchScope& operator=(const UnsortedBatchScope&) = delete;

 private:
  bool m_bOuter = false;
  bool m_bOuterSort = false;
  std::vector<DDSURFACEDATA*> m_outerTextures;
};
