// The project's own cases, on the same scene as the floors and the peers, and the copies that
// show whether two pictures' pixels lie where block copies between them are slow.
#include "Cases.h"

#include "LaidOutText.h"
#include "TextBlend.h"
#include <Scribolant/Scribolant.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <mutex>

namespace bench {

namespace {
// The component with its mouse logic and its state reachable, as the image's hooks call it.
class TBenchScribolant : public TMyScribolant {
public:
  using TMyScribolant::HandleMouseDown;
  using TMyScribolant::HandleMouseMove;
  using TMyScribolant::HandleMouseUp;
  using TMyScribolant::TMyScribolant;

  using TMyScribolant::CurrentShape;
  using TMyScribolant::ForgetDrawn;
  using TMyScribolant::ImageCanvas;
  using TMyScribolant::Shapes;
};

// Copies an image of the surface format into a bitmap's own pixels (keeping their allocation).
void Fill(TBitmap& bitmap, const QImage& image) {
  bitmap.SetSize(image.width(), image.height());
  QImage& pixels = bitmap.Pixels();
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(pixels.scanLine(y), image.constScanLine(y), std::size_t(image.width()) * 4);
}

// The demo's set-up on a picture of the given size: the caption font "Arial" -27 in yellow,
// shadows on, the tool given; the captions placed, the first one selected and the picture
// repainted.
class TStage {
public:
  explicit TStage(QSize picture, const std::vector<Caption>& captions = {},
                  TDrawTool tool = SpSelecting)
      : Image(nullptr), Component(nullptr) {
    Image.SetBounds(0, 0, picture.width(), picture.height());
    auto bitmap = std::make_unique<TBitmap>();
    Fill(*bitmap, Picture(picture));
    Image.Picture()->SetGraphic(std::move(bitmap));
    TFont font;
    font.SetName("Arial");
    font.SetHeight(FontHeight);
    font.SetColor(clYellow);
    Component.SetFont(&font);
    Component.SetColorOfShadow(clBlack);
    Component.SetShapeTool(tool);
    Component.SetAComponent(&Image);
    Component.SetShadow(true);
    Place(captions);
  }

  void Place(const std::vector<Caption>& captions) {
    for (const Caption& c : captions)
      Add(c);
    if (Component.ShapeCount() > 0 && !Component.CurrentShape) {
      Component.CurrentShape = Component.Shapes[0].get();
      Component.CurrentShape->Select();
    }
    Component.RedrawAll();
  }

  // A caption made as a placing release makes it, without the repaint that each release does.
  void Add(const Caption& c) {
    auto text = std::make_unique<TMyText>();
    text->AddPoint(Point(c.At.x(), c.At.y()));
    text->Canvas = Component.ImageCanvas;
    text->Pen->Assign(*Component.Pen());
    text->Font->Assign(*Component.Font());
    text->Caption = c.Text;
    text->Canvas->SetFont(Component.Font());
    text->AddPoint(Point(c.At.x() + text->Canvas->TextWidth(c.Text),
                         c.At.y() + text->Canvas->TextHeight(c.Text)));
    Component.AppendShape(std::move(text));
  }

  // The middle of caption k's box.
  TPoint Inside(std::size_t k = 0) const {
    const TMyShape& s = *Component.Shapes[k];
    return Point((s.GetPoint(0).X + s.GetPoint(1).X) / 2, (s.GetPoint(0).Y + s.GetPoint(1).Y) / 2);
  }

  TImage Image;
  TBenchScribolant Component;
};

// A drag in progress: pressed, moved once (which leaves one outline behind); each step moves the
// mouse to and fro between two points near the press point.
struct TDrag {
  TDrag(TStage& stage, TPoint press, TPoint a, TPoint b) : Stage(stage), A(a), B(b) {
    stage.Component.HandleMouseDown(mbLeft, TShiftState{ssLeft}, press.X, press.Y);
    stage.Component.HandleMouseMove(TShiftState{ssLeft}, a.X, a.Y);
  }
  void Step() {
    const TPoint p = There ? A : B;
    Stage.Component.HandleMouseMove(TShiftState{ssLeft}, p.X, p.Y);
    There = !There;
  }
  TStage& Stage;
  TPoint A, B;
  bool There = false;
};

std::vector<Caption> Demo(int n) {
  return Captions(n, Small, TTexts::Distinct);
}

TCase Move(std::string name, int captions, bool label) {
  struct TState {
    TLabel Label{nullptr}; // outlives the stage
    TStage Stage;
    std::unique_ptr<TDrag> Drag;
    explicit TState(int n) : Stage(Small, OnTop(Demo(n))) {}
    // The first caption placed last, so that a press in it finds it whatever the others: every N
    // drags the same caption.
    static std::vector<Caption> OnTop(std::vector<Caption> c) {
      std::rotate(c.begin(), c.begin() + 1, c.end());
      return c;
    }
  };
  auto s = std::make_shared<TState>(captions);
  if (label) s->Stage.Component.SetLabelXY(&s->Label);
  const TPoint in = s->Stage.Inside(std::size_t(captions - 1));
  s->Drag =
      std::make_unique<TDrag>(s->Stage, in, Point(in.X + 3, in.Y + 2), Point(in.X + 4, in.Y + 4));
  return {std::move(name), [s] { s->Drag->Step(); }};
}
} // namespace

namespace {
// The floor of a repaint of every caption with the project's one-pass kernel: the areas it blends
// (each caption's shadow and text, clipped to the picture, as TCanvas::TextOutTwice gives them to
// the kernel), all read from one hot mask: a real line's whole mask, repeated to cover the widest.
TCase KernelLimit(TStage& stage, QSize picture, const std::vector<Caption>& captions) {
  using namespace Scribolant::Internal;
  struct TArea {
    std::size_t Offset; // of its top-left pixel in the picture, in bytes
    int Rows, Cols;
  };
  struct TState {
    QImage Snapshot, Target;
    std::vector<TArea> Areas;
    std::vector<std::uint8_t> Hot;
    std::size_t Stride = 0;
  };
  auto s = std::make_shared<TState>();
  s->Snapshot = Picture(picture);
  s->Target = PageAligned(picture);
  const TFont& font = *stage.Component.Font(); // whose lines the captions' fonts share
  const int ascent = font.Ascent();
  const std::int64_t iw = picture.width(), ih = picture.height();
  const qsizetype imageStride = s->Target.bytesPerLine();
  std::vector<std::uint8_t> plane; // the first line's whole mask, and its size
  int planeW = 0, planeH = 0, widest = 0, highest = 0;
  {
    const std::lock_guard<std::mutex> hold(TextCacheLock());
    for (std::size_t k = captions.size(); k-- > 0;) {
      const TLaidOutText* line = font.LaidOut(captions[k].Text);
      if (!line || !line->HasInk) continue;
      const int areaW = line->InkWidth + 1, areaH = line->InkHeight + 1;
      const std::int64_t ax = captions[k].At.x() + line->InkLeft,
                         ay = std::int64_t(captions[k].At.y()) + ascent + line->InkTop;
      const std::int64_t i0 = std::max<std::int64_t>(0, -ax),
                         i1 = std::min<std::int64_t>(areaW, iw - ax);
      const std::int64_t j0 = std::max<std::int64_t>(0, -ay),
                         j1 = std::min<std::int64_t>(areaH, ih - ay);
      if (i0 >= i1 || j0 >= j1) continue;
      const std::int64_t cols = i1 - i0, whole = (cols + 7) & ~std::int64_t(7);
      s->Areas.push_back({std::size_t(imageStride * (ay + j0) + 4 * (ax + i0)), int(j1 - j0),
                          int(ax + i0 + whole <= iw ? whole : cols)});
      widest = std::max(widest, s->Areas.back().Cols);
      highest = std::max(highest, s->Areas.back().Rows);
      if (plane.empty()) { // the glyphs' masks side by side, with a zero border of one pixel
        planeW = line->InkWidth + 2;
        planeH = line->InkHeight + 2;
        plane.assign(std::size_t(planeW) * std::size_t(planeH), 0);
        for (std::uint32_t g = 0; g < line->GlyphCount; ++g) {
          const TPlacedGlyph& p = line->Glyphs()[g];
          const TGlyphMask& m = line->Owner->Mask(p.Mask);
          for (int r = 0; r < m.Height; ++r)
            for (int c = 0; c < m.Width; ++c)
              plane[std::size_t(1 + p.Y - line->InkTop + r) * std::size_t(planeW) +
                    std::size_t(1 + p.X - line->InkLeft + c)] |=
                  m.Coverage[std::size_t(r) * std::size_t(m.Stride) + std::size_t(c)];
        }
      }
    }
  }
  // Room for the second draw's coverage one row and one column on, and a whole group of eight.
  s->Stride = std::size_t(widest) + 16;
  s->Hot.assign(s->Stride * std::size_t(highest + 2), 0);
  if (!plane.empty())
    for (std::size_t j = 0; j < std::size_t(highest + 2); ++j)
      for (std::size_t i = 0; i < s->Stride; ++i)
        s->Hot[j * s->Stride + i] =
            plane[(j % std::size_t(planeH)) * std::size_t(planeW) + i % std::size_t(planeW)];
  TCase c{"Floor_Limit", [s] {
            uchar* bits = s->Target.bits();
            std::memcpy(bits, s->Snapshot.constBits(), std::size_t(s->Snapshot.sizeInBytes()));
            const std::uint8_t* first = s->Hot.data();
            const std::uint8_t* second = first + s->Stride + 1;
            const std::uint32_t shadow = ShadowColor.rgb(), text = TextColor.rgb();
            const qsizetype stride = s->Target.bytesPerLine();
            for (const TArea& a : s->Areas)
              BlendMaskTwice(bits + a.Offset, stride, first, second, std::ptrdiff_t(s->Stride),
                             a.Rows, a.Cols, shadow, text);
          }};
  return c;
}
} // namespace

TCase RedrawAll(QSize picture, const std::vector<Caption>& captions, TCounters* counters,
                std::optional<TCase>* limit) {
  auto stage = std::make_shared<TStage>(picture, captions);
  if (limit) *limit = KernelLimit(*stage, picture, captions);
  if (counters && !captions.empty()) {
    const double before = TextFallbacks();
    stage->Component.RedrawAll();
    if (before >= 0)
      (*counters)["fallback_share"] = (TextFallbacks() - before) / (2.0 * double(captions.size()));
    (*counters)["glyph_masks"] = double(Scribolant::Internal::TextCacheMasks());
    (*counters)["kept_lines"] = double(Scribolant::Internal::TextCacheLines());
  }
  // Each time a repaint of every caption, as after attachment: nothing is left as it was drawn.
  TCase c{"RedrawAll", [stage] {
            stage->Component.ForgetDrawn();
            stage->Component.RedrawAll();
          }};
  c.Output = [stage]() -> const QImage& { return stage->Image.Picture()->Bitmap()->Pixels(); };
  return c;
}

// RedrawAll after the picture was written other than through its canvas: the snapshot is then
// copied back whole, as it is after any such write.
TCase RedrawAllWholeCopy(QSize picture, const std::vector<Caption>& captions) {
  auto stage = std::make_shared<TStage>(picture, captions);
  TBitmap* bitmap = stage->Image.Picture()->Bitmap();
  TCase c{"RedrawAll_WholeCopy", [stage, bitmap] {
            bitmap->Pixels().bits(); // a write access, changing nothing
            stage->Component.RedrawAll();
          }};
  c.Output = [stage]() -> const QImage& { return stage->Image.Picture()->Bitmap()->Pixels(); };
  return c;
}

TCase DragStepMove(int captions) {
  return Move("DragStep_Move/" + std::to_string(captions), captions, false);
}

TCase DragStepMoveWithLabel(int captions) {
  return Move("DragStep_MoveWithLabel/" + std::to_string(captions), captions, true);
}

// Placing: the rubber band from the press point has the size of a caption's box.
TCase DragStepCreate(int captions) {
  struct TState {
    TStage Stage;
    std::unique_ptr<TDrag> Drag;
    explicit TState(int n) : Stage(Small, Demo(n), SpText) {}
  };
  auto s = std::make_shared<TState>(captions);
  const TMyShape& shape = *s->Stage.Component.Shapes[0];
  const int w = shape.GetPoint(1).X - shape.GetPoint(0).X,
            h = shape.GetPoint(1).Y - shape.GetPoint(0).Y;
  const TPoint press = Point(40, 60);
  s->Drag = std::make_unique<TDrag>(s->Stage, press, Point(press.X + w, press.Y + h),
                                    Point(press.X + w + 1, press.Y + h + 2));
  return {"DragStep_Create/" + std::to_string(captions), [s] { s->Drag->Step(); }};
}

TCase DragStepOnScreen(QSize picture, bool whole, TCounters* counters, const std::string& key) {
  // Counts the pixels the control paints.
  struct TPaints : QObject {
    double Pixels = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint)
        for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
          Pixels += double(r.width()) * double(r.height());
      return false;
    }
  };
  struct TState {
    TStage Stage;
    std::unique_ptr<TDrag> Drag;
    TPaints Paints;
    long Steps = 0;
    explicit TState(QSize picture) : Stage(picture, Captions(1, Small, TTexts::Distinct)) {}
  };
  auto s = std::make_shared<TState>(picture);
  QWidget* w = s->Stage.Image.Handle();
  w->show();
  for (int i = 0; i < 100 && !(w->windowHandle() && w->windowHandle()->isExposed()); ++i)
    QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
  w->installEventFilter(&s->Paints);
  const TPoint in = s->Stage.Inside();
  s->Drag =
      std::make_unique<TDrag>(s->Stage, in, Point(in.X + 3, in.Y + 2), Point(in.X + 4, in.Y + 4));
  QCoreApplication::sendPostedEvents();
  s->Paints.Pixels = 0;
  const std::string name = std::string(whole ? "WholeRepaint/" : "DragStep_Screen/") +
                           std::to_string(picture.width()) + "x" + std::to_string(picture.height());
  // The pixels painted per step, reported when the state goes (after the group's rounds).
  std::shared_ptr<void> report(nullptr, [s, counters, key](void*) {
    if (counters && s->Steps > 0) (*counters)[key] = s->Paints.Pixels / double(s->Steps);
  });
  return {name, [s, w, whole, report] {
            s->Drag->Step();
            if (whole) w->update();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            ++s->Steps;
          }};
}

// What a repaint costs when it has nothing to change, beside one that repaints everything, and
// DeleteSelected beside DeleteShape of the same caption (the Delete key's repaints), each deletion
// undone untimed. On the 300x225 scene with N distinct captions.
std::vector<TCase> RepaintOnce(int captions) {
  auto stage = std::make_shared<TStage>(Small, Captions(captions, Small, TTexts::Distinct));
  const std::string n = "/" + std::to_string(captions);
  // The deleted caption back (the deletion undone), selected.
  auto undo = [stage, captions] {
    TBenchScribolant& c = stage->Component;
    if (c.ShapeCount() < captions) c.Undo();
    if (c.SelectedIndex() < 0) {
      c.CurrentShape = c.Shapes[0].get();
      c.CurrentShape->Select();
    }
  };
  auto text = std::make_shared<int>(0);
  return {{"RedrawAll_Whole" + n,
           [stage] {
             stage->Component.ForgetDrawn();
             stage->Component.RedrawAll();
           }},
          {"RedrawAll_Again" + n, [stage] { stage->Component.RedrawAll(); }},
          {"SetText" + n,
           [stage, text] { stage->Component.SetText("Typed " + std::to_string(++*text % 100)); }},
          {"DeleteSelected" + n, [stage] { stage->Component.DeleteSelected(); }, undo},
          {"DeleteShape_Selected" + n,
           [stage] { stage->Component.DeleteShape(stage->Component.SelectedIndex()); }, undo}};
}

// The release of a drop, of a placing and the Delete key's DeleteSelected (what a user waits for,
// without the screen) beside a repaint of everything, on the scene with N distinct captions. The
// press and moves before each, and the undo after it, are not timed.
std::vector<TCase> Releases(QSize picture, int captions) {
  auto stage = std::make_shared<TStage>(picture, Captions(captions, picture, TTexts::Distinct));
  const std::string n = "/" + std::to_string(captions);
  auto done = std::make_shared<bool>(false); // an action to undo first
  auto undo = [stage, done] {
    if (*done) stage->Component.Undo();
    *done = true;
  };
  const TPoint at = stage->Inside(0);
  const TPoint place = Point(picture.width() / 2 - 30, picture.height() / 2 - 12);
  return {
      {"RedrawAll_Whole" + n,
       [stage] {
         stage->Component.ForgetDrawn();
         stage->Component.RedrawAll();
       }},
      {"Release_Drop" + n,
       [stage, at] { stage->Component.HandleMouseUp(mbLeft, {}, at.X + 40, at.Y + 30); },
       [stage, undo, at] {
         undo();
         TBenchScribolant& c = stage->Component;
         c.SetShapeTool(SpSelecting);
         c.HandleMouseDown(mbLeft, {ssLeft}, at.X, at.Y);
         c.HandleMouseMove({ssLeft}, at.X + 10, at.Y + 8);
         c.HandleMouseMove({ssLeft}, at.X + 40, at.Y + 30);
       }},
      {"Release_Placing" + n,
       [stage, place] { stage->Component.HandleMouseUp(mbLeft, {}, place.X + 60, place.Y + 25); },
       [stage, undo, place] {
         undo();
         TBenchScribolant& c = stage->Component;
         c.SetShapeTool(SpText);
         c.HandleMouseDown(mbLeft, {ssLeft}, place.X, place.Y);
         c.HandleMouseMove({ssLeft}, place.X + 20, place.Y + 10);
         c.HandleMouseMove({ssLeft}, place.X + 60, place.Y + 25);
       }},
      {"Release_Delete" + n, [stage] { stage->Component.DeleteSelected(); },
       [stage, undo] {
         undo();
         TBenchScribolant& c = stage->Component;
         if (c.CurrentShape) c.CurrentShape->Deselect();
         c.CurrentShape = c.Shapes[0].get();
         c.CurrentShape->Select();
       }}};
}

// The release that places a caption on a picture holding N: text, measuring, handles, repaint.
// The press before it and the removal of the caption placed before are not timed.
TCase PlacingRelease(int captions) {
  auto stage = std::make_shared<TStage>(Small, Demo(captions), SpText);
  const int n = captions;
  return {"PlacingRelease/" + std::to_string(n),
          [stage] { stage->Component.HandleMouseUp(mbLeft, TShiftState{}, 61, 81); },
          [stage, n] {
            TBenchScribolant& c = stage->Component;
            if (c.ShapeCount() > n) c.DeleteShape(c.ShapeCount() - 1);
            c.HandleMouseDown(mbLeft, TShiftState{ssLeft}, 60, 80);
          }};
}

// The placing release of a caption whose text was never drawn before, at (60, 80) on the demo's
// picture holding N: the text laid out, its glyphs' masks made or found, its box measured, the
// handles and the repaint. The component's text is set to the next fresh text (FreshText) and
// the press made before it, and the caption placed before removed, untimed. Compared with
// Peer_NewLayer, which takes the same texts in the same order.
TCase PlacingReleaseNewText(int captions) {
  auto stage = std::make_shared<TStage>(Small, Demo(captions), SpText);
  auto serial = std::make_shared<std::uint32_t>(0);
  const int n = captions;
  TCase c{"PlacingRelease_NewText/" + std::to_string(n),
          [stage] { stage->Component.HandleMouseUp(mbLeft, TShiftState{}, 61, 81); },
          [stage, serial, n] {
            TBenchScribolant& c = stage->Component;
            if (c.ShapeCount() > n) c.DeleteShape(c.ShapeCount() - 1);
            c.SetText(FreshText((*serial)++));
            c.HandleMouseDown(mbLeft, TShiftState{ssLeft}, 60, 80);
          }};
  c.Output = [stage]() -> const QImage& { return stage->Image.Picture()->Bitmap()->Pixels(); };
  return c;
}

// A new text for the selected caption each time: measured, shaped once, repainted.
TCase SetSelectedText(int captions) {
  auto stage = std::make_shared<TStage>(Small, Demo(captions));
  auto serial = std::make_shared<int>(0);
  return {"SetSelectedText/" + std::to_string(captions), [stage, serial] {
            stage->Component.SetSelectedText("Edited " + std::to_string(++*serial));
          }};
}

// A new font for the selected caption each time, two fonts in turn (another face, size and
// colour): measured again, recorded, repainted. Beside it the repaint alone on the same stage.
TCase RestyleSelected(int captions) {
  auto stage = std::make_shared<TStage>(Small, Demo(captions));
  auto fonts = std::make_shared<std::vector<TFont>>(2, *stage->Component.Font());
  (*fonts)[1].SetName("DejaVu Serif");
  (*fonts)[1].SetHeight(-30);
  (*fonts)[1].SetColor(clRed);
  auto turn = std::make_shared<std::size_t>(0);
  return {"RestyleSelected/" + std::to_string(captions),
          [stage, fonts, turn] { stage->Component.SetSelectedFont(&(*fonts)[++*turn % 2]); }};
}

TCase RedrawOnce(int captions) {
  auto stage = std::make_shared<TStage>(Small, Demo(captions));
  return {"RedrawAll_Once/" + std::to_string(captions), [stage] {
            // A repaint of everything, not one that finds nothing changed.
            stage->Component.ForgetDrawn();
            stage->Component.RedrawAll();
          }};
}

// Deleting the first caption of N (then the repaint of the others); a caption is added back,
// untimed, to keep N.
TCase DeleteFirst(int captions) {
  auto stage = std::make_shared<TStage>(Small, Demo(captions));
  auto pool = std::make_shared<std::vector<Caption>>(Demo(2 * captions + 1));
  auto next = std::make_shared<std::size_t>(std::size_t(captions));
  const int n = captions;
  return {"DeleteShape0/" + std::to_string(n), [stage] { stage->Component.DeleteShape(0); },
          [stage, pool, next, n] {
            if (stage->Component.ShapeCount() >= n) return;
            stage->Add((*pool)[*next]);
            *next = *next + 1 < pool->size() ? *next + 1 : 0;
          }};
}

double HeapBytesPerCaption(int captions) {
  TStage stage(Small);
  const auto all = Captions(captions, Small, TTexts::Distinct);
  malloc_trim(0);
  const auto heap = [] {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
  };
  const double before = heap();
  stage.Place(all);
  return (heap() - before) / double(captions);
}

double TextFallbacks() {
  return double(Scribolant::Internal::TextOutCounts().Toolkit);
}

namespace {
constexpr int CopyWidth = 1920, CopyHeight = 1080;

// The whole picture, or a rectangle one pixel narrower (then copied row by row).
TRect CopyArea(bool rows) {
  return Rect(0, 0, CopyWidth - (rows ? 1 : 0), CopyHeight);
}

std::string CopyName(const char* what, bool rows) {
  return std::string("Copy_") + what + (rows ? "/rows" : "/whole");
}

// A canvas copies again only what it drew since its last copy of the same; a write access to
// the destination (changing nothing) before each copy makes every one a whole copy, as timed here.
double PageOffset(const uchar* to, const uchar* from) {
  return double((reinterpret_cast<std::uintptr_t>(to) - reinterpret_cast<std::uintptr_t>(from)) &
                4095u);
}
} // namespace

TCase CopyBetweenBitmaps(bool rows, TCounters* counters) {
  struct TState {
    TBitmap Picture, Snapshot; // allocated in this order, one right after the other
  };
  auto s = std::make_shared<TState>();
  s->Picture.SetSize(CopyWidth, CopyHeight);
  s->Snapshot.SetSize(CopyWidth, CopyHeight);
  Fill(s->Picture, bench::Picture(QSize(CopyWidth, CopyHeight)));
  if (counters)
    (*counters)["bitmap_page_offset"] =
        PageOffset(s->Snapshot.Pixels().constBits(), s->Picture.Pixels().constBits());
  const TRect area = CopyArea(rows);
  // Into the later one, as the snapshot is taken: where the heap would put it 16 bytes on.
  return {CopyName("Bitmaps", rows), [s, area] {
            s->Snapshot.Pixels().bits(); // each copy a whole one (above)
            s->Snapshot.Canvas()->CopyRect(area, s->Picture.Canvas(), area);
          }};
}

TCase CopyAtOffset(int offset, bool rows) {
  struct TState {
    std::unique_ptr<void, decltype(&std::free)> Memory{nullptr, &std::free};
    QImage From, To;
    TCanvas FromCanvas, ToCanvas;
    ~TState() {
      FromCanvas.BindSurface(nullptr, nullptr);
      ToCanvas.BindSurface(nullptr, nullptr);
    }
  };
  auto s = std::make_shared<TState>();
  const std::size_t bytes = std::size_t(CopyWidth) * CopyHeight * 4;
  const std::size_t span = (bytes + 4095) / 4096 * 4096 + 4096;
  s->Memory.reset(std::aligned_alloc(4096, 2 * span));
  auto* base = static_cast<uchar*>(s->Memory.get());
  s->From = QImage(base, CopyWidth, CopyHeight, CopyWidth * 4, QImage::Format_RGB32);
  s->To = QImage(base + span + offset, CopyWidth, CopyHeight, CopyWidth * 4, QImage::Format_RGB32);
  const QImage picture = bench::Picture(QSize(CopyWidth, CopyHeight));
  std::memcpy(s->From.bits(), picture.constBits(), bytes);
  std::memset(s->To.bits(), 0, bytes);
  s->FromCanvas.BindSurface(&s->From, nullptr);
  s->ToCanvas.BindSurface(&s->To, nullptr);
  const TRect area = CopyArea(rows);
  return {CopyName(("Offset" + std::to_string(offset)).c_str(), rows), [s, area] {
            s->To.bits(); // each copy a whole one (above)
            s->ToCanvas.CopyRect(area, &s->FromCanvas, area);
          }};
}

TCase CopyBetweenQImages(bool rows, TCounters* counters) {
  struct TState {
    QImage From{CopyWidth, CopyHeight, QImage::Format_RGB32}; // then the copy's destination
    QImage To{CopyWidth, CopyHeight, QImage::Format_RGB32};
    TCanvas FromCanvas, ToCanvas;
    ~TState() {
      FromCanvas.BindSurface(nullptr, nullptr);
      ToCanvas.BindSurface(nullptr, nullptr);
    }
  };
  auto s = std::make_shared<TState>();
  const QImage picture = bench::Picture(QSize(CopyWidth, CopyHeight));
  std::memcpy(s->From.bits(), picture.constBits(), std::size_t(picture.sizeInBytes()));
  s->To.fill(0);
  if (counters)
    (*counters)["qimage_page_offset"] = PageOffset(s->To.constBits(), s->From.constBits());
  s->FromCanvas.BindSurface(&s->From, nullptr);
  s->ToCanvas.BindSurface(&s->To, nullptr);
  const TRect area = CopyArea(rows);
  return {CopyName("QImages", rows), [s, area] {
            s->To.bits(); // each copy a whole one (above)
            s->ToCanvas.CopyRect(area, &s->FromCanvas, area);
          }};
}

} // namespace bench
