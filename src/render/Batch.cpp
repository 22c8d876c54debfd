// Batches: copies and fills collected while a batch is open and drawn when it
// ends. The software device draws the items one by one in the final order;
// that is the picture one draw call per group gives.
#include "render/Batch.hpp"

#include <algorithm>

#include "render/DisplayState.hpp"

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

void DDBeginBatch(bool bSort) {
  if (!lpDTCon()) return;
  BatchState& b = Batch();
  b.items.clear();
  b.textures.clear();
  b.bOpen = true;
  b.bSort = bSort;
}

void DDBatchTexture(DDSURFACEDATA* lpSrc) {
  if (!lpDTCon() || !lpSrc) return;
  lpSrc = DDResolveTarget(lpSrc);
  auto& t = Batch().textures;
  if (std::find(t.begin(), t.end(), lpSrc) == t.end()) t.push_back(lpSrc);
}

void DDEndBatch() {
  BatchState& b = Batch();
  if (!b.bOpen) return;
  b.bOpen = false;
  // Items group by texture in registration order and keep their order within
  // a texture.
  if (b.bSort)
    std::stable_sort(b.items.begin(), b.items.end(),
                     [](const BatchItem& l, const BatchItem& r) { return l.nSortKey < r.nSortKey; });
  for (const BatchItem& item : b.items) DrawQuadItem(item);
  b.items.clear();
}

bool BatchOpen() { return Batch().bOpen; }

void BatchAppend(BatchItem item) {
  BatchState& b = Batch();
  long base = 0;
  auto it = std::find(b.textures.begin(), b.textures.end(), item.lpSrc);
  if (it != b.textures.end()) base = 100000L * (it - b.textures.begin() + 1);
  item.nSortKey = base + static_cast<long>(b.items.size());
  b.items.push_back(item);
}

void DDBeginFillBatch() {
  if (!lpDTCon()) return;
  Batch().fills.clear();
  Batch().bFillOpen = true;
}

void DDEndFillBatch() {
  BatchState& b = Batch();
  if (!b.bFillOpen) return;
  b.bFillOpen = false;
  for (const FillItem& f : b.fills) DrawFillItem(f);
  b.fills.clear();
}

bool FillBatchOpen() { return Batch().bFillOpen; }

void FillBatchAppend(const FillItem& item) { Batch().fills.push_back(item); }

UnsortedBatchScope::UnsortedBatchScope() {
  BatchState& b = Batch();
  if (b.bOpen) {
    m_bOuter = true;
    m_bOuterSort = b.bSort;
    m_outerTextures.swap(b.textures);
    DDEndBatch();
  }
  DDBeginBatch(false);
}

UnsortedBatchScope::~UnsortedBatchScope() {
  DDEndBatch();
  if (m_bOuter) {
    DDBeginBatch(m_bOuterSort);
    Batch().textures.swap(m_outerTextures);
  }
}
