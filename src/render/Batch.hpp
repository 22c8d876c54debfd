#pragma once
// The batches of textured draws and of fills (Direct3D) as collections: the
// copy and fill routines that own them append while a batch is open and take
// the items back, in drawing order, to draw them when it ends (not for other
// code).
#include <vector>

#include "render/BlitTypes.hpp"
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

// Opens an empty batch of copies; with bSort its items are drawn grouped by
// texture in registration order.
void BatchBegin(bool bSort);
// True while a batch of copies is open.
bool BatchOpen();
bool BatchSorted();
// Registers a source texture (already resolved) for the grouping.
void BatchRegisterTexture(DDSURFACEDATA* lpSrc);
// The registered textures, handed over (the batch keeps none) or given back.
std::vector<DDSURFACEDATA*> BatchTakeTextures();
void BatchSetTextures(std::vector<DDSURFACEDATA*> textures);
// Appends a copy, giving it its sort key.
void BatchAppend(BatchItem item);
// Closes the batch and hands over its items in drawing order (nothing when
// none is open).
std::vector<BatchItem> BatchTakeItems();

void FillBatchBegin();
bool FillBatchOpen();
void FillBatchAppend(const FillItem& item);
// Closes the fill batch and hands over its fills in order.
std::vector<FillItem> FillBatchTakeItems();
