#pragma once
// What the picture shows since the component's last repaint: each caption as it was drawn (its
// text, font, points, selection and the rectangle its drawing reached), the drawing settings of
// that repaint, and the canvases' lists of what was drawn on them since. From these a repaint
// learns what it has to do: nothing, only some rectangles (where captions changed, appeared or
// went, and where anything else was drawn on the picture), or everything.
#include <Scribolant/Canvas.h>
#include <Scribolant/Color.h>
#include <Scribolant/Font.h>
#include <Scribolant/Geometry.h>
#include <Scribolant/MyShape.h>

#include "RepaintCost.h"

#include <memory>
#include <string>
#include <vector>

namespace Scribolant::Internal {

enum class TRepaint { Nothing, Some, Everything };

class TDrawnPicture {
public:
  // The next repaint repaints everything (what was drawn where is still known).
  void Forget() { FForced = true; }

  // Compares the captions and the canvases with what the last repaint left. For Some, Damage
  // holds the rectangles to repaint, within the picture. The hidden caption (the one being
  // edited, or none) is not drawn.
  TRepaint Plan(const std::vector<std::unique_ptr<TMyShape>>& shapes, const TMyShape* hidden,
                TCanvas* canvas, TCanvas* snapshot, TRect picture);
  const std::vector<TRect>& Damage() const { return FDamage; }
  // Of the captions drawn, for Nothing and Some: the one with the lowest index, the last a whole
  // repaint draws, and the lowest selected one, whose handles it draws last. None without.
  TMyShape* Top() const { return FTop; }
  TMyShape* TopSelected() const { return FTopSelected; }
  // The indexes of the captions whose drawing reaches into r, highest first (drawing order).
  void Meeting(const TRect& r, std::vector<int>& indexes) const;

  // After the repaint that the last Plan asked for: the captions as they are now are on the
  // picture, and the canvases start their lists of what is drawn from now on.
  void Drew(TCanvas* canvas, TCanvas* snapshot);

private:
  // A caption as drawn; where its Draw reached (everything it may change, within the picture) is
  // kept beside it, in the array that Meeting scans.
  struct TCaption {
    const TMyShape* Shape = nullptr;
    std::string Caption;
    TFont Font; // a copy: it shares the toolkit side of the caption's font
    TPoint First, Second;
    bool Selected = false;
    bool Hidden = false;
    std::uint8_t HandleSize = 0;
  };
  static TCaption StateOf(const TMyShape& shape, bool hidden);
  // Whether the caption draws the same text as recorded: everything but its selection and the
  // size of its handles, which are drawn over every caption.
  static bool SameText(const TCaption& a, const TMyShape& s, bool hidden);
  // Where the caption's Draw changes pixels: its shadow's and text's ink and its handles.
  TRect ReachOf(TMyShape& shape, TCanvas* canvas) const;
  void Damaged(const TRect& r);
  // Appends a caption planned out of its place, with its reach; `left` counts it and those after
  // it.
  void ToNext(TCaption&& c, const TRect& reach, std::size_t left);
  // The squares of its handles, when it shows them, as TMyText::DrawHandles draws them.
  void DamagedHandles(const TCaption& c);

  bool FValid = false;     // FCaptions tells what the picture shows
  bool FForced = false;    // the next repaint repaints everything
  bool FNextKnown = false; // every caption of the planned repaint is known here
  TCanvas* FCanvas = nullptr;
  TRect FPicture;
  bool FShadowOn = false;
  TColor FShadowColor = 0, FHotColor = 0;
  // As drawn, in the list's order, with their reaches side by side (FReach[i] is FCaptions[i]'s).
  // While a repaint is planned, the first FInPlace of them are already as it draws them, and FNext
  // holds the others as it draws them.
  std::vector<TCaption> FCaptions;
  std::vector<TRect> FReach;
  std::size_t FInPlace = 0;
  std::vector<TCaption> FNext;
  std::vector<TRect> FNextReach;
  TRepaintCost FCost; // of their reaches
  TMyShape* FTop = nullptr;
  TMyShape* FTopSelected = nullptr;
  std::vector<TRect> FDamage;
  std::vector<TRect> FScratch;
};

} // namespace Scribolant::Internal
