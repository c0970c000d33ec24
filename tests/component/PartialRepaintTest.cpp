// The repaint after an action redraws only what changed; its picture must be the whole repaint's
// all the same. Each test compares the whole picture after every action with the reference
// rendering of the same state, on a picture crowded with overlapping captions in several fonts.
#include "TestKit.h"

#include <functional>
#include <random>
#include <tuple>

namespace {

// 60 captions in three fonts over a 300 x 225 picture, some reaching off it, caption 5 selected.
struct TScene {
  // The image is attached before anything else because the captions are measured and placed on its
  // canvas. The seed is fixed, so every scene of a run starts with the same 60 captions and only
  // the shadow differs.
  explicit TScene(bool shadow) {
    image = MakeImage(300, 225);
    c.SetAComponent(image.get());
    c.SetShadow(shadow);
    std::mt19937 random(7);
    const TFont fonts[] = {MakeFont(-27, clYellow), MakeFont(-14, clBlue),
                           MakeFont(-20, clRed, "Arial")};
    for (int i = 0; i < 60; ++i) {
      const TFont& font = fonts[i % 3];
      // x runs from -20 to 239 and y from -10 to 204, so a caption can begin off the left or the
      // top edge, and one that begins near the right or the bottom can run past it.
      const int x = int(random() % 260) - 20, y = int(random() % 215) - 10;
      // The canvas measures in the font it holds, so the font has to be set before the two points
      // are worked out; otherwise the box would fit the font of the caption before.
      c.GetImageCanvas()->SetFont(&font);
      const std::string text = "Cap" + std::to_string(i * 37);
      AddCaption(
          c, text, Point(x, y),
          Point(x + c.GetImageCanvas()->TextWidth(text), y + c.GetImageCanvas()->TextHeight(text)),
          font);
    }
    // The selection is held in two places, the caption's own mark and the component's
    // CurrentShape, and the scene has to set both to the same caption.
    c.Shapes[5]->Select();
    c.CurrentShape = c.Shapes[5].get();
    c.RedrawAll();
    // A deep copy, so painting on the component's own snapshot later does not reach the reference.
    snapshot = c.GetTImage()->Pixels().copy();
  }

  // The expected picture is rendered from the captions as they are at the call, so it follows
  // whatever an action did and needs no expected values of its own.
  testing::AssertionResult AsWhole() {
    return SameImage(PictureOf(image.get()), RefScene(snapshot, c));
  }
  // With the editor open over caption `edited`, which the picture leaves out.
  testing::AssertionResult AsWholeWithout(int edited) {
    std::vector<TRefCaption> captions;
    for (int i = 0; i < c.ShapeCount(); ++i) {
      const TMyShape* s = c.GetShape(i);
      // The edited caption is passed over and not removed, so the others keep the order in which
      // they overlap.
      if (i != edited)
        captions.push_back({s->GetPoint(0), s->GetPoint(1), s->Caption, *s->Font, s->Selected});
    }
    return SameImage(PictureOf(image.get()),
                     RenderPicture(snapshot, captions, {ShadowOn, ShadowColor, HotColor}));
  }
  // Captions overlap, so a press here is not sure to take caption i. The comparison does not
  // depend on it, since it uses the state that results.
  TPoint Middle(int i) {
    const TMyShape& s = *c.Shapes[std::size_t(i)];
    return Point((s.GetPoint(0).X + s.GetPoint(1).X) / 2, (s.GetPoint(0).Y + s.GetPoint(1).Y) / 2);
  }
  // The stop half way makes the second move erase an outline already shown. With from equal to to,
  // this is a plain click.
  void Drag(TPoint from, TPoint to) {
    c.HandleMouseDown(mbLeft, {ssLeft}, from.X, from.Y);
    c.HandleMouseMove({ssLeft}, (from.X + to.X) / 2, (from.Y + to.Y) / 2);
    c.HandleMouseMove({ssLeft}, to.X, to.Y);
    c.HandleMouseUp(mbLeft, {}, to.X, to.Y);
  }

  std::unique_ptr<TImage> image;
  TTestScribolant c{nullptr};
  QImage snapshot;
};

// The parameter is whether the captions have a shadow.
class PartialRepaint : public SettingsReset, public testing::WithParamInterface<bool> {};

// Run gets a scene of its own, so no action depends on the ones listed before it.
struct TAction {
  const char* Name;
  std::function<void(TScene&)> Run;
};

const TAction Actions[] = {
    {"drop",
     [](TScene& t) { t.c.SetShapeTool(SpSelecting), t.Drag(t.Middle(5), Point(150, 100)); }},
    {"drop off the picture",
     [](TScene& t) { t.c.SetShapeTool(SpSelecting), t.Drag(t.Middle(40), Point(-30, 220)); }},
    {"placing",
     [](TScene& t) { t.c.SetShapeTool(SpText), t.Drag(Point(120, 90), Point(170, 120)); }},
    {"placing at the edge",
     [](TScene& t) { t.c.SetShapeTool(SpText), t.Drag(Point(290, 215), Point(299, 224)); }},
    {"pick only",
     [](TScene& t) { t.c.SetShapeTool(SpSelecting), t.Drag(t.Middle(12), t.Middle(12)); }},
    {"pick nothing",
     [](TScene& t) { t.c.SetShapeTool(SpSelecting), t.Drag(Point(-5, -5), Point(10, 10)); }},
    {"delete the selected", [](TScene& t) { t.c.DeleteSelected(); }},
    {"delete the last", [](TScene& t) { t.c.DeleteShape(t.c.ShapeCount() - 1); }},
    {"delete the first", [](TScene& t) { t.c.DeleteShape(0); }},
    {"longer text", [](TScene& t) { t.c.SetSelectedText("A much longer caption than before"); }},
    {"shorter text", [](TScene& t) { t.c.SetShapeText(30, "x"); }},
    {"nudge", [](TScene& t) { t.c.MoveSelected(3, -2); }},
    {"undo a drop",
     [](TScene& t) {
       t.c.SetShapeTool(SpSelecting), t.Drag(t.Middle(20), Point(40, 40)), t.c.Undo();
     }},
    {"undo and redo a delete", [](TScene& t) { t.c.DeleteShape(10), t.c.Undo(), t.c.Redo(); }},
    {"undo a text", [](TScene& t) { t.c.SetShapeText(3, "Changed"), t.c.Undo(); }},
    {"cancel a placing press",
     [](TScene& t) {
       // There is no release: the rubber band shown at (90, 80) has to go through CancelPress
       // alone.
       t.c.SetShapeTool(SpText), t.c.HandleMouseDown(mbLeft, {ssLeft}, 50, 50),
           t.c.HandleMouseMove({ssLeft}, 90, 80), t.c.CancelPress();
     }},
    {"a host changing a caption",
     [](TScene& t) { t.c.Shapes[7]->OffsetPoint(0, 25, 10), t.c.RedrawAll(); }},
    {"a host changing captions before and after one deleted",
     [](TScene& t) {
       // These changes go straight to the captions and no repaint is asked for, so the one that
       // DeleteShape makes has to find them itself. Captions 30 and 40 also become 29 and 39 by
       // the delete, while caption 3 keeps its index.
       t.c.Shapes[3]->Font->SetColor(clRed), t.c.Shapes[30]->Font->SetColor(clGreen);
       t.c.Shapes[3]->Selected = true, t.c.Shapes[40]->OffsetPoint(0, 12, -7);
       t.c.DeleteShape(20);
     }},
    {"a host changing a caption's font in place",
     [](TScene& t) { t.c.Shapes[8]->Font->SetHeight(-18), t.c.RedrawAll(); }},
    // Each caption finds the line it drew last without a look-up while its text and font stay:
    // changed by the host in place, text, face and all, it must be drawn anew.
    {"a host changing captions' texts and faces in place, then a whole repaint",
     [](TScene& t) {
       t.c.GetShape(9)->Caption = "Cap333"; // another caption's text, in the same font
       t.c.GetShape(10)->Caption = "Renamed";
       t.c.GetShape(11)->Font->SetName("Courier New");
       t.c.GetShape(12)->Font->SetStyle({fsBold});
       t.c.GetShape(13)->Font->Assign(*t.c.GetShape(14)->Font);
       t.c.RedrawAll();
       // A failure here leaves only this lambda; the test that runs it goes on to its own checks.
       ASSERT_TRUE(t.AsWhole());
       t.c.GetShape(15)->Caption = "Cap555", t.c.GetShape(16)->OffsetPoint(0, -9, 4);
       t.c.ForgetDrawn(), t.c.RedrawAll();
     }},
    {"a host drawing on the picture",
     [](TScene& t) { t.c.GetImageCanvas()->Rectangle(10, 10, 80, 60), t.c.DeleteShape(2); }},
    {"a host drawing on the snapshot",
     [](TScene& t) {
       // The reference starts from the scene's copy of the snapshot, so the copy is taken again
       // with the rectangle on it; with the old one the expected picture would lack it.
       t.c.GetTImage()->Canvas()->Rectangle(100, 100, 180, 160),
           t.snapshot = t.c.GetTImage()->Pixels().copy(), t.c.DeleteShape(2);
     }},
    {"shadow switched", [](TScene& t) { t.c.SetShadow(!ShadowOn), t.c.DeleteShape(4); }},
    {"restyle the selected",
     [](TScene& t) {
       const TFont f = MakeFont(-31, clLime, "Arial");
       t.c.SetSelectedFont(&f);
     }},
    {"restyle one under others, and undo it",
     [](TScene& t) {
       const TFont f = MakeFont(-9, clFuchsia);
       t.c.SetShapeFont(33, &f), t.c.Undo();
     }},
    {"clear the selection", [](TScene& t) { t.c.ClearSelection(); }},
    {"larger handles shown, then the selection cleared",
     [](TScene& t) {
       // The reference draws handles of one size: the larger ones must be gone after.
       t.c.Shapes[5]->HandleSize = 9, t.c.RedrawAll(), t.c.Shapes[5]->HandleSize = 4;
       // HandleSize is back at 4 by now while handles of size 9 are on the screen, so the area to
       // restore has to come from what was drawn, not from the caption's present size.
       t.c.ClearSelection();
     }},
    {"pick one reaching off the picture",
     [](TScene& t) {
       // Which captions start left of the picture depends on the random numbers, so the first one
       // is searched for.
       for (int i = 0; i < t.c.ShapeCount(); ++i)
         if (t.c.GetShape(i)->GetPoint(0).X < 0) {
           // The lower right corner, as the upper left one is off the picture; the click goes 2
           // pixels inside it.
           const TPoint p = t.c.GetShape(i)->GetPoint(1);
           t.c.SetShapeTool(SpSelecting), t.Drag(Point(p.X - 2, p.Y - 2), Point(p.X - 2, p.Y - 2));
           // Another caption could lie over that point, so this makes sure that the click took the
           // one meant.
           ASSERT_TRUE(t.c.GetShape(i)->Selected);
           return;
         }
       FAIL() << "no caption reaches off the picture";
     }},
    {"select the next and the previous",
     [](TScene& t) { t.c.SelectNext(), t.c.SelectNext(), t.c.SelectPrevious(); }},
    {"place at a point", [](TScene& t) { t.c.PlaceAt(140, 100); }},
    {"edit and leave it as it was",
     [](TScene& t) {
       ASSERT_TRUE(t.c.EditSelected());
       EXPECT_TRUE(t.AsWholeWithout(5));
       t.c.EndEdit(false);
     }},
    {"edit and commit a new text",
     [](TScene& t) {
       ASSERT_TRUE(t.c.EditSelected());
       t.c.Editor()->SetText("Edited where it stands");
       t.c.EndEdit(true);
     }},
};

TEST_P(PartialRepaint, EachActionGivesTheWholeRepaintsPicture) {
  for (const TAction& a : Actions) {
    SCOPED_TRACE(a.Name);
    // All actions run inside one test, so the fixture's own reset comes only once, before the
    // first. Without this one, a setting that an action changed would carry over to the next
    // scene.
    SettingsReset::SetUp();
    TScene t(GetParam());
    a.Run(t);
    EXPECT_TRUE(t.AsWhole());
    // And the next action after it, from the state it left.
    t.c.SetShapeTool(SpSelecting);
    // This drag shows whether the action left the component's record of what is drawn in step with
    // the picture. Index 0 may be another caption by now, as after deleting the first.
    t.Drag(t.Middle(0), Point(200, 30));
    EXPECT_TRUE(t.AsWhole());
    // The canvas's pen and font as a whole repaint leaves them, for a host drawing next.
    TCanvas& canvas = *t.c.GetImageCanvas();
    // The tuple holds copies of the values, so the state taken first is not altered by the repaint
    // that follows.
    const auto state = [&] {
      return std::make_tuple(canvas.Pen()->Color(), canvas.Pen()->Mode(), canvas.Pen()->Width(),
                             canvas.Font()->Name(), canvas.Font()->Height(),
                             canvas.Font()->Color());
    };
    const auto partial = state();
    // Once what was drawn is forgotten, RedrawAll has nothing to build on and paints everything,
    // which gives the state to compare with.
    t.c.ForgetDrawn();
    t.c.RedrawAll();
    EXPECT_EQ(partial, state());
  }
}

TEST_P(PartialRepaint, ARandomSequenceGivesTheWholeRepaintsPictureAtEveryStep) {
  TScene t(GetParam());
  TTestScribolant& c = t.c;
  std::mt19937 random(GetParam() ? 11 : 12);
  // Gives 0 to n - 1. n must not be 0, hence the check before a caption is picked and the n + 1 in
  // the calls that take an index.
  auto any = [&](int n) { return int(random() % std::uint32_t(n)); };
  for (int step = 0; step < 150; ++step) {
    const int kind = any(8);
    SCOPED_TRACE("step " + std::to_string(step) + ", kind " + std::to_string(kind));
    const int n = c.ShapeCount();
    switch (kind) {
    case 0:
      if (n)
        c.SetShapeTool(SpSelecting), t.Drag(t.Middle(any(n)), Point(any(340) - 20, any(265) - 20));
      break;
    case 1:
      c.SetShapeTool(SpText), t.Drag(Point(any(300), any(225)), Point(any(300), any(225)));
      break;
    case 2:
      // any(n + 1) can give n, one past the last caption, so an index without a caption is tried
      // too.
      c.DeleteShape(any(n + 1));
      break;
    case 3:
      // 0 to 11 times one letter, so the empty text comes up as well.
      c.SetShapeText(any(n + 1), std::string(std::size_t(any(12)), char('a' + any(26))));
      break;
    case 4:
      c.MoveSelected(any(21) - 10, any(21) - 10);
      break;
    case 5:
      c.Undo();
      break;
    case 6:
      c.Redo();
      break;
    default:
      // Kind 7 changes the text that captions placed in later steps take.
      c.SetText("Typed " + std::to_string(step));
      break;
    }
    // Stops at the first wrong step, since the later ones would only build on a wrong picture.
    ASSERT_TRUE(t.AsWhole());
  }
}

INSTANTIATE_TEST_SUITE_P(Shadow, PartialRepaint, testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

} // namespace
