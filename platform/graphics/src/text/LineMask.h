#pragma once
// Platform side: whole-line coverage masks. A line drawn twice close by (a shadow and its text)
// is blended in one pass over one mask of the whole line, read at two offsets; putting that mask
// together from the glyphs' masks costs about a third of such a draw. The masks of the lines drawn
// lately are kept, within a bound of bytes for the whole process. A mask is given up for a new
// one only when it has not been drawn for a long while (the first kept first, its buffer reused):
// a repaint of more lines than fit keeps drawing the ones kept from their masks and puts the
// others together in a scratch buffer, instead of giving up each mask before it is drawn again.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Scribolant::Internal {

struct TLaidOutText;

// The coverage of a whole line, its ink box with a zero border of BorderX columns left and right
// (eight more on the right, for whole groups of eight) and BorderY rows above and below. A layered
// line has two such planes, its first layer's and then its second's.
struct TLineMask {
  const TLaidOutText* Line = nullptr; // none once the line is gone
  int BorderX = 0, BorderY = 0;
  std::size_t Stride = 0;     // bytes from one row to the next
  std::size_t PlaneBytes = 0; // from the first plane to the second
  std::uint64_t LastUse = 0;  // the number of the draw that last used it
  std::vector<std::uint8_t> Coverage;
};

// Everything here is guarded by the text cache's lock (LaidOutText.h): LineMaskOf and
// ReleaseLineMask are called with it held, for as long as the mask is used; the others take it.
//
// Where a draw reads a line's mask: columns ColFrom..ColTo-1 of rows RowFrom..RowTo-1, in the
// mask's own coordinates (its border included).
struct TMaskWindow {
  std::size_t ColFrom = 0, ColTo = 0, RowFrom = 0, RowTo = 0;
};

// The mask of a disjoint or layered line with that border: the kept one, or one made now (kept when
// it fits within the bound, otherwise in a scratch buffer that the next call reuses). Counts as a
// draw. Given the window a draw reads, a scratch mask of a disjoint line is right only within it:
// only the glyphs that reach into it are put together there (a draw clipped to a small part of a
// line costs that part).
const TLineMask& LineMaskOf(const TLaidOutText& line, int borderX, int borderY,
                            const TMaskWindow* read = nullptr);

// Gives up the line's kept mask, if any; every line that goes calls this.
void ReleaseLineMask(const TLaidOutText& line);

// The kept masks' bytes, their number, and the bound (4 MB unless set: room for the masks of about
// a thousand lines of 20-pixel text; setting it gives up what lies over it now).
std::size_t LineMaskBytes();
std::size_t LineMaskCount();
std::size_t LineMaskBound();
void SetLineMaskBound(std::size_t bytes);

// How many draws a kept mask stays unused before it may be given up for a new one (2^20 unless
// set).
std::uint64_t LineMaskIdleDraws();
void SetLineMaskIdleDraws(std::uint64_t draws);

} // namespace Scribolant::Internal
