// Batches: copies and fills collected while a batch is open. The software
// device draws the items one by one in the final order; that is the picture
// one draw call per group gives.
#include "render/Batch.hpp"

#include <algorithm>
#include <utility>

namespace {

struct BatchState {
  bool bOpen = false;
  bool bSort = false;
  std::vector<BatchItem> items;
  std::vector<DDSURFACEDATA*> textures;  // registered sources, in order
  bool bFillOpen = false;
  std::vector<FillItem> fills;
};

BatchState& Batch() {
  static BatchState state;
  return state;
}

}  // namespace

void BatchBegin(bool bSort) {
  BatchState& b = Batch();
  b.items.clear();
  b.textures.clear();
  b.bOpen = true;
  b.bSort = bSort;
}

bool BatchOpen() { return Batch().bOpen; }

bool BatchSorted() { return Batch().bSort; }

void BatchRegisterTexture(DDSURFACEDATA* lpSrc) {
  auto& t = Batch().textures;
  if (std::find(t.begin(), t.end(), lpSrc) == t.end()) t.push_back(lpSrc);
}

std::vector<DDSURFACEDATA*> BatchTakeTextures() { return std::exchange(Batch().textures, {}); }

void BatchSetTextures(std::vector<DDSURFACEDATA*> textures) { Batch().textures = std::move(textures); }

void BatchAppend(BatchItem item) {
  BatchState& b = Batch();
  long base = 0;
  auto it = std::find(b.textures.begin(), b.textures.end(), item.lpSrc);
  if (it != b.textures.end()) base = 100000L * (it - b.textures.begin() + 1);
  item.nSortKey = base + static_cast<long>(b.items.size());
  b.items.push_back(item);
}

std::vector<BatchItem> BatchTakeItems() {
  BatchState& b = Batch();
  if (!b.bOpen) return {};
  b.bOpen = false;
  // Items group by texture in registration order and keep their order within
  // a texture.
  if (b.bSort)
    std::stable_sort(b.items.begin(), b.items.end(),
                     [](const BatchItem& l, const BatchItem& r) { return l.nSortKey < r.nSortKey; });
  return std::exchange(b.items, {});
}

void FillBatchBegin() {
  Batch().fills.clear();
  Batch().bFillOpen = true;
}

bool FillBatchOpen() { return Batch().bFillOpen; }

void FillBatchAppend(const FillItem& item) { Batch().fills.push_back(item); }

std::vector<FillItem> FillBatchTakeItems() {
  BatchState& b = Batch();
  if (!b.bFillOpen) return {};
  b.bFillOpen = false;
  return std::exchange(b.fills, {});
}
