// Mouse points and pen widths anywhere in the range of int, through the image's hooks and the
// caption operations: every step gives a defined result, draws only what lies on the picture and
// leaves every other pixel as it was.
#include "TestKit.h"

#include <climits>
#include <ostream>
#include <string>
#include <vector>

namespace {
// SetSelected: SetSelectedText with a text of X characters; SetShape: SetShapeText(Y, same).
enum TStepKind { Down, Move, Up, SetSelected, SetShape };

struct TStep {
  TStepKind Kind;
  int X = 0, Y = 0;
};

struct TCase {
  const char* Name;
  TDrawTool Tool;
  int PenWidth;
  std::vector<TStep> Steps;
};

void PrintTo(const TCase& k, std::ostream* out) {
  *out << k.Name;
}

// Flips the red outline of [l, r) x [t, b), `pw` wide, as a canvas draws it in exclusive-or mode,
// computed pixel by pixel in a wider type.
void XorOutline64(QImage& image, long long l, long long t, long long r, long long b, long long pw) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (x < l || x >= r || y < t || y >= b) continue;
      if (x < l + pw || x >= r - pw || y < t + pw || y >= b - pw)
        image.setPixel(x, y, image.pixel(x, y) ^ (RefRgb(clRed) & 0xFFFFFF));
    }
}

// The picture as the repaint must leave it. A caption with a coordinate far off the picture
// shows nothing of itself (text and handles lie within a few hundred pixels of its points).
QImage Scene(const QImage& snapshot, const TMyScribolant& c) {
  std::vector<TRefCaption> shown;
  for (int i = 0; i < c.ShapeCount(); ++i) {
    const TMyShape* s = c.GetShape(i);
    bool near = true;
    for (TPoint p : {s->GetPoint(0), s->GetPoint(1)})
      near = near && std::abs(p.X) < 1000000 && std::abs(p.Y) < 1000000;
    if (near) shown.push_back({s->GetPoint(0), s->GetPoint(1), s->Caption, *s->Font, s->Selected});
  }
  return RenderPicture(snapshot, shown, {ShadowOn, ShadowColor, HotColor});
}

class ExtremeTest : public SettingsReset, public testing::WithParamInterface<TCase> {
protected:
  void SetUp() override {
    SettingsReset::SetUp();
    ShadowOn = true; // the shadow is drawn one pixel off the text: one more sum at the edge
    image = MakeImage(80, 50);
    c.SetAComponent(image.get());
    c.SetText("Ab");
    const TFont font = MakeFont(-12, clYellow);
    c.SetFont(&font);
  }
  QImage Pixels() { return PictureOf(image.get()); }

  std::unique_ptr<TImage> image;
  TTestScribolant c{nullptr};
};

TEST_P(ExtremeTest, EveryStepDrawsOnlyWhatLiesOnThePicture) {
  const TCase& k = GetParam();
  // Every caption gets this pen; the first, to pick, is placed at (10, 10) with the text tool.
  TPen pen;
  pen.SetWidth(k.PenWidth);
  c.SetPen(&pen);
  c.SetShapeTool(SpText);
  c.ImageMouseDown(image.get(), mbLeft, {}, 10, 10);
  c.ImageMouseUp(image.get(), mbLeft, {}, 10, 10);
  ASSERT_EQ(c.ShapeCount(), 1);
  c.SetShapeTool(k.Tool);
  const QImage snapshot = c.GetTImage()->Pixels().copy();

  QImage base = Pixels(); // the picture after the last press
  TPoint start, box0, box1;
  std::string trace;
  for (const TStep& s : k.Steps) {
    trace +=
        " " + std::to_string(s.Kind) + "(" + std::to_string(s.X) + "," + std::to_string(s.Y) + ")";
    SCOPED_TRACE(trace);
    QImage expected;
    switch (s.Kind) {
    case Down:
      c.ImageMouseDown(image.get(), mbLeft, {}, s.X, s.Y);
      start = Point(s.X, s.Y);
      if (c.GetCurrentShape()) {
        box0 = c.GetCurrentShape()->GetPoint(0);
        box1 = c.GetCurrentShape()->GetPoint(1);
      }
      base = expected = Pixels();
      break;
    case Move: {
      c.ImageMouseMove(image.get(), {ssLeft}, s.X, s.Y);
      expected = base;
      const long long dx = 0LL + s.X - start.X, dy = 0LL + s.Y - start.Y;
      if (c.GetActionMode() == amCreate) {
        XorOutline64(expected, start.X, start.Y, s.X, s.Y, k.PenWidth);
      } else if (c.GetActionMode() == amMove) {
        // The box where it stands (drawn by the first move, never erased), and the box moved.
        XorOutline64(expected, box0.X, box0.Y, box1.X, box1.Y, k.PenWidth);
        XorOutline64(expected, box0.X + dx, box0.Y + dy, box1.X + dx, box1.Y + dy, k.PenWidth);
      }
      break;
    }
    case Up:
      c.ImageMouseUp(image.get(), mbLeft, {}, s.X, s.Y);
      expected = Scene(snapshot, c);
      break;
    case SetSelected:
      c.SetSelectedText(std::string(std::size_t(s.X), 'W'));
      expected = Scene(snapshot, c);
      break;
    case SetShape:
      c.SetShapeText(s.Y, std::string(std::size_t(s.X), 'W'));
      expected = Scene(snapshot, c);
      break;
    }
    ASSERT_TRUE(SameImage(Pixels(), expected));
  }
}

constexpr int Min = INT_MIN, Max = INT_MAX;

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtremeTest,
    testing::Values(
        // Placing: the caption's box is the press point plus the text's size.
        TCase{"place_at_the_largest_point",
              SpText,
              1,
              {{Down, Max, Max}, {Move, Min, Min}, {Move, 10, 10}, {Up, 0, 0}}},
        TCase{"place_at_the_smallest_point",
              SpText,
              1,
              {{Down, Min, Min}, {Move, Max, Max}, {Move, 30, 20}, {Up, Max, Min}}},
        TCase{"place_at_the_edges_apart",
              SpText,
              2,
              {{Down, Max - 3, Min}, {Move, 5, 5}, {Up, 5, 5}, {Down, Min, Max - 5}, {Up, 0, 0}}},
        TCase{"place_with_the_widest_pen",
              SpText,
              Max,
              {{Down, 5, 5}, {Move, 40, 30}, {Move, Min, Max}, {Up, 5, 5}}},
        // Dragging: the box moves by the mouse point minus the press point.
        TCase{"drag_to_the_corners",
              SpSelecting,
              1,
              {{Down, 15, 15}, {Move, Min, Min}, {Move, Max, Max}, {Move, 20, 12}, {Up, 20, 12}}},
        TCase{"drag_off_and_back_from_the_far_side",
              SpSelecting,
              3,
              {{Down, 15, 15},
               {Move, Min, 15},
               {Up, Min, 15},
               {Down, Min + 1, 12}, // the caption, now at the left edge of the range
               {Move, Max, 12},
               {Move, Min + 6, 20},
               {Up, Max, 12}}},
        TCase{"drag_with_the_widest_pen",
              SpSelecting,
              Max,
              {{Down, 12, 12}, {Move, Max, Min}, {Move, 14, 13}, {Up, Max, Max}}},
        TCase{"press_on_a_handle_at_the_edge",
              SpSelecting,
              1,
              {{Down, 15, 15},
               {Move, Max, Max},
               {Up, Max, Max},
               {Down, Max - 6, Max - 6}, // the top-left handle of the caption, now at the edge
               {Move, 0, 0},
               {Up, Min, Min},
               {Down, Max, Max}, // beside every handle and the box
               {Up, Max, Max}}},
        // New texts: the box is refitted from the caption's first point.
        TCase{"new_texts_at_the_largest_point",
              SpText,
              1,
              {{Down, Max - 2, Max - 1},
               {Up, 0, 0},
               {SetSelected, 50},
               {SetShape, 40, 1},
               {SetShape, 3, 0},
               {SetSelected, 0}}}),
    [](const auto& info) { return std::string(info.param.Name); });
} // namespace
