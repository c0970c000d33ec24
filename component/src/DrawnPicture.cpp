#include "DrawnPicture.h"
#include "RepaintCost.h"

#include <Scribolant/DrawSettings.h>
#include <Scribolant/MyText.h>

#include <algorithm>
#include <iterator>
#include <typeinfo>
#include <unordered_set>

namespace Scribolant::Internal {

namespace {
// Past this many rectangles, or half the picture, repainting everything is as cheap.
constexpr std::size_t MostRectangles = 256;

bool Empty(const TRect& r) {
  return r.Left >= r.Right || r.Top >= r.Bottom;
}
long long Area(const TRect& r) {
  return Empty(r) ? 0 : (0LL + r.Right - r.Left) * (0LL + r.Bottom - r.Top);
}
TRect United(const TRect& a, const TRect& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return Rect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
              std::max(a.Bottom, b.Bottom));
}
TRect Intersected(const TRect& a, const TRect& b) {
  return Rect(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
              std::min(a.Bottom, b.Bottom));
}
bool Meet(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}
// Joins rectangles while repainting the box of two costs no more than repainting the two apart
// (one within another, always), until no two are left to join: the rectangles arrive in any order,
// so one look at those before each is not enough. Past a few rectangles only those that meet are
// compared.
void Coalesce(std::vector<TRect>& rects, const TRepaintCost& cost) {
  constexpr std::size_t AllPairs = 32;
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size();) {
        const TRect both = United(rects[i], rects[j]);
        if ((rects.size() <= AllPairs || Meet(rects[i], rects[j])) &&
            cost.Of(both) <= cost.Of(rects[i]) + cost.Of(rects[j])) {
          rects[i] = both;
          rects[j] = rects.back();
          rects.pop_back();
          joined = true;
        } else {
          ++j;
        }
      }
  }
}
// A caption whose drawing is known here: a TMyText itself (a class derived from it may draw
// anything), drawing on the picture's canvas.
bool Known(const TMyShape& shape, const TCanvas* canvas) {
  return typeid(shape) == typeid(TMyText) && shape.Canvas == canvas;
}
} // namespace

TDrawnPicture::TCaption TDrawnPicture::StateOf(const TMyShape& shape, bool hidden) {
  return {.Shape = &shape,
          .Caption = shape.Caption.str(),
          .Font = *shape.Font,
          .First = shape.GetPoint(0),
          .Second = shape.GetPoint(1),
          .Selected = shape.Selected,
          .Hidden = hidden,
          .HandleSize = shape.HandleSize};
}

bool TDrawnPicture::SameText(const TCaption& a, const TMyShape& s, bool hidden) {
  const std::size_t points = s.Points.size();
  const TPoint first = points > 0 ? s.Points[0] : TPoint{};
  const TPoint second = points > 1 ? s.Points[1] : TPoint{};
  return a.Hidden == hidden && a.First == first && a.Second == second && a.Font == *s.Font &&
         a.Caption == s.Caption.str();
}

TRect TDrawnPicture::ReachOf(TMyShape& shape, TCanvas* canvas) const {
  const TPoint p0 = shape.GetPoint(0), p1 = shape.GetPoint(1);
  shape.UseTextPen(); // the font and brush that Draw measures with
  const std::string& text = shape.Caption.str();
  TRect reach = canvas->TextBounds(p0.X, p0.Y, text);
  if (FShadowOn)
    reach = United(reach, canvas->TextBounds(Scribolant::ClampToInt(p0.X + 1LL),
                                             Scribolant::ClampToInt(p0.Y + 1LL), text));
  if (shape.Selected) { // the handle squares around the corners of the box
    const long long s = shape.HandleSize;
    const long long left = std::min(p0.X, p1.X) - s, right = std::max(p0.X, p1.X) + s;
    const long long top = std::min(p0.Y, p1.Y) - s, bottom = std::max(p0.Y, p1.Y) + s;
    const TRect handles = Rect(int(std::clamp<long long>(left, FPicture.Left, FPicture.Right)),
                               int(std::clamp<long long>(top, FPicture.Top, FPicture.Bottom)),
                               int(std::clamp<long long>(right, FPicture.Left, FPicture.Right)),
                               int(std::clamp<long long>(bottom, FPicture.Top, FPicture.Bottom)));
    reach = United(reach, handles);
  }
  reach = Intersected(reach, FPicture);
  return Empty(reach) ? Rect(0, 0, 0, 0) : reach;
}

void TDrawnPicture::DamagedHandles(const TCaption& c) {
  if (!c.Selected || c.Hidden) return;
  const long long s = c.HandleSize;
  for (const TPoint p :
       {c.First, Point(c.Second.X, c.First.Y), c.Second, Point(c.First.X, c.Second.Y)})
    Damaged(Rect(Scribolant::ClampToInt(p.X - s), Scribolant::ClampToInt(p.Y - s),
                 Scribolant::ClampToInt(p.X + s), Scribolant::ClampToInt(p.Y + s)));
}

void TDrawnPicture::Damaged(const TRect& area) {
  const TRect r = Intersected(area, FPicture);
  if (Empty(r)) return;
  // Joined to a rectangle it overlaps when the box of both is no larger than the two apart.
  for (TRect& d : FDamage)
    if (Meet(d, r) && Area(United(d, r)) <= Area(d) + Area(r)) {
      d = United(d, r);
      return;
    }
  FDamage.push_back(r);
}

TRepaint TDrawnPicture::Plan(const std::vector<std::unique_ptr<TMyShape>>& shapes,
                             const TMyShape* hidden, TCanvas* canvas, TCanvas* snapshot,
                             TRect picture) {
  const bool valid = FValid;
  FNextKnown = false;
  FValid = false; // until Drew: a repaint that fails leaves the picture unknown
  FDamage.clear();
  FNext.clear();
  FNextReach.clear();
  FInPlace = 0;
  // Where each caption's drawing reaches depends on these too: anew for every caption.
  const bool fresh =
      !valid || !canvas || canvas != FCanvas || picture != FPicture || ShadowOn != FShadowOn;
  if (fresh) {
    FCaptions.clear();
    FReach.clear();
  }
  bool everything = fresh || FForced || ShadowColor != FShadowColor || HotColor != FHotColor;
  FForced = false;
  FCanvas = canvas;
  FPicture = picture;
  FShadowOn = ShadowOn;
  FShadowColor = ShadowColor;
  FHotColor = HotColor;
  // The snapshot must be as it was copied; on the picture, whatever was drawn is damage.
  if (!everything && (!snapshot || !snapshot->DrawnSince(FScratch) || !FScratch.empty()))
    everything = true;
  if (!everything && !canvas->DrawnSince(FScratch)) everything = true;
  if (!everything)
    for (const TRect& r : FScratch)
      Damaged(r);

  // The captions against those drawn, in order: each one kept, changed, new, or gone.
  std::unordered_set<const TMyShape*> before, now;
  bool sets = false;
  auto makeSets = [&] {
    if (sets) return;
    sets = true;
    for (const TCaption& c : FCaptions)
      before.insert(c.Shape);
    for (const auto& s : shapes)
      now.insert(s.get());
  };
  bool known = canvas != nullptr;
  std::size_t i = 0;
  FCost = {};
  FTop = FTopSelected = nullptr;
  for (const auto& owned : shapes) {
    TMyShape& s = *owned;
    // The captions lie apart on the heap: ask ahead for those compared next, each a step further
    // along (the object, then what it points to), so that the walk does not wait on each in turn.
    const std::size_t at = std::size_t(&owned - shapes.data());
    if (at + 16 < shapes.size()) __builtin_prefetch(shapes[at + 16].get());
    if (at + 8 < shapes.size()) {
      const TMyShape& ahead = *shapes[at + 8];
      __builtin_prefetch(ahead.Points.data());
      __builtin_prefetch(ahead.Font.get());
      __builtin_prefetch(ahead.Caption.str().data()); // on the heap past a few letters
    }
    if (i + 8 < FCaptions.size()) __builtin_prefetch(&FCaptions[i + 8]);
    if (i + 4 < FCaptions.size()) __builtin_prefetch(FCaptions[i + 4].Caption.data());
    if (!known || !Known(s, canvas)) {
      known = false; // a repaint of everything, and nothing kept of this one
      continue;
    }
    if (&s != hidden) {
      if (!FTop) FTop = &s;
      if (!FTopSelected && s.Selected) FTopSelected = &s;
    }
    while (i < FCaptions.size() && FCaptions[i].Shape != &s) {
      // One caption gone or one new (a deletion, an undone deletion) is seen by looking one
      // ahead on either side; anything else looks the captions up.
      const std::size_t j = std::size_t(&owned - shapes.data());
      if (i + 1 < FCaptions.size() && FCaptions[i + 1].Shape == &s &&
          !(j + 1 < shapes.size() && shapes[j + 1].get() == FCaptions[i].Shape)) {
        Damaged(FReach[i++]); // gone
        continue;
      }
      if (j + 1 < shapes.size() && shapes[j + 1].get() == FCaptions[i].Shape) break; // new
      makeSets();
      if (now.count(FCaptions[i].Shape)) break;
      Damaged(FReach[i++]); // gone
    }
    bool handlesOnly = false, inPlace = false;
    if (i < FCaptions.size() && FCaptions[i].Shape == &s) {
      // While every caption before it kept its place, the state as it is to be drawn is written
      // where it was.
      inPlace = FNext.empty() && i == FInPlace;
      TCaption& was = FCaptions[i];
      const TRect& wasReach = FReach[i++];
      const bool sameText = SameText(was, s, &s == hidden);
      if (sameText && was.Selected == s.Selected && was.HandleSize == s.HandleSize) {
        FCost.Add(wasReach);
        if (inPlace) {
          FInPlace = i;
          continue;
        }
        ToNext(std::move(was), wasReach, shapes.size() - at);
        continue;
      }
      // Selected or not, or with other handles, a caption draws the same text: only the handles'
      // squares change, which are drawn over every caption.
      handlesOnly = sameText;
      if (handlesOnly)
        DamagedHandles(was);
      else
        Damaged(wasReach);
    } else if (sets && before.count(&s)) {
      everything = true; // the order changed
    }
    TCaption c = StateOf(s, &s == hidden);
    const TRect reach = c.Hidden ? Rect(0, 0, 0, 0) : ReachOf(s, canvas);
    if (handlesOnly)
      DamagedHandles(c);
    else
      Damaged(reach);
    FCost.Add(reach);
    if (inPlace) {
      FReach[i - 1] = reach;
      FCaptions[i - 1] = std::move(c);
      FInPlace = i;
      continue;
    }
    ToNext(std::move(c), reach, shapes.size() - at);
  }
  for (; i < FCaptions.size(); ++i)
    Damaged(FReach[i]);
  if (!known) {
    FNext.clear();
    FNextReach.clear();
    FInPlace = 0;
    return TRepaint::Everything;
  }
  FNextKnown = true;
  if (!everything && FDamage.size() <= MostRectangles) Coalesce(FDamage, FCost.For(picture));
  long long area = 0;
  for (const TRect& r : FDamage)
    area += Area(r);
  if (everything || FDamage.size() > MostRectangles || 2 * area > Area(picture))
    return TRepaint::Everything;
  return FDamage.empty() ? TRepaint::Nothing : TRepaint::Some;
}

void TDrawnPicture::Meeting(const TRect& r, std::vector<int>& indexes) const {
  // Without a branch on each caption: about as many meet a rectangle as do not, which no
  // prediction guesses. Each index is written and kept when its caption meets r.
  indexes.resize(FInPlace + FNextReach.size());
  int* const out = indexes.data();
  std::size_t kept = 0;
  auto scan = [&](const std::vector<TRect>& reaches, std::size_t count, std::size_t first) {
    for (std::size_t i = count; i-- > 0;) {
      const TRect& a = reaches[i];
      out[kept] = int(first + i);
      kept += std::size_t((a.Left < r.Right) & (r.Left < a.Right) & (a.Top < r.Bottom) &
                          (r.Top < a.Bottom));
    }
  };
  scan(FNextReach, FNextReach.size(), FInPlace);
  scan(FReach, FInPlace, 0);
  indexes.resize(kept);
}

void TDrawnPicture::ToNext(TCaption&& c, const TRect& reach, std::size_t left) {
  // The first one out of place: this one and those after it all come here, so the lists take
  // room for exactly that many, with nothing to spare.
  if (FNext.empty()) {
    FNext.reserve(left);
    FNextReach.reserve(left);
  }
  FNextReach.push_back(reach);
  FNext.push_back(std::move(c));
}

void TDrawnPicture::Drew(TCanvas* canvas, TCanvas* snapshot) {
  // The captions kept in place, then the others as planned.
  if (FInPlace == 0) {
    FCaptions.swap(FNext);
    FReach.swap(FNextReach);
  } else if (FInPlace < FCaptions.size() || !FNext.empty()) {
    FCaptions.erase(FCaptions.begin() + std::ptrdiff_t(FInPlace), FCaptions.end());
    FReach.erase(FReach.begin() + std::ptrdiff_t(FInPlace), FReach.end());
    std::move(FNext.begin(), FNext.end(), std::back_inserter(FCaptions));
    FReach.insert(FReach.end(), FNextReach.begin(), FNextReach.end());
  }
  FNext.clear();
  FNextReach.clear();
  FInPlace = 0;
  FValid = FNextKnown && canvas && canvas == FCanvas;
  FNextKnown = false;
  if (!FValid) {
    FCaptions.clear();
    FReach.clear();
    return;
  }
  canvas->StartDrawnList();
  if (snapshot) snapshot->StartDrawnList();
}

} // namespace Scribolant::Internal
